#pragma once

#include <numbers>

#include "platform/Canvas.h"

namespace vorlanta::test {

// A small drawing for the canvas backends, on a picture of 3000 x 1500 twips (200 x 100 pixels at
// 15 twips a pixel). Every position is a whole pixel, so the painted image can be checked pixel by pixel:
//   red line        (10,10)-(90,10)           dashed black line (10,20)-(90,20)
//   blue line 3 px  (10,30)-(90,30), dash set but drawn solid at that width
//   green box       (100,10)-(150,40), edges included
//   magenta circle  centre (175,70), radius 20 px
//   red dot 5 px    (50,70)
//   black arc       centre (70,70), radius 15 px, from the right (0) to straight up (pi / 2)
//   text "Top view" with its top-left corner at (10,80)
inline constexpr double kSmallDrawingWidthTwips = 3000;
inline constexpr double kSmallDrawingHeightTwips = 1500;

inline void DrawSmallPicture(Canvas& canvas) {
    const Rgb red{255, 0, 0};
    canvas.Cls();
    canvas.Line(150, 150, 1350, 150, red);
    canvas.SetDrawStyle(LineStyle::Dash);
    canvas.Line(150, 300, 1350, 300);
    canvas.SetDrawWidth(3);
    canvas.Line(150, 450, 1350, 450, Rgb{0, 0, 255});
    canvas.SetDrawWidth(1);
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.FilledBox(1500, 150, 2250, 600, Rgb{0, 255, 0});
    canvas.Circle(2625, 1050, 300, Rgb{255, 0, 255});
    canvas.SetDrawWidth(5);
    canvas.PSet(750, 1050, red);
    canvas.SetDrawWidth(1);
    canvas.Arc(1050, 1050, 225, 0, std::numbers::pi / 2);
    canvas.MoveTo(150, 1200);
    canvas.Print(QStringLiteral("Top view"));
}

} // namespace vorlanta::test
