#pragma once

namespace vorlanta {

// A colour as the program stores and draws it: red, green and blue, each 0..255.
struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

} // namespace vorlanta
