#pragma once

namespace vorlanta::ui {

// Positions and sizes in the program's layouts are given in twips; 15 twips make one pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int Twips(int twips) {
    return (twips + (twips >= 0 ? kTwipsPerPixel / 2 : -kTwipsPerPixel / 2)) / kTwipsPerPixel;
}
constexpr int ToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

} // namespace vorlanta::ui
