/*
 * Draws four small pictures from plain canvas calls, with positions worked out from the size
 * passed in. Each drawing function first calls startPicture, which resets scale, pen and fill and
 * clears to the background, so nothing depends on what was drawn before. Later shapes cover
 * earlier ones, so the order of calls is part of the picture. Pen width and fill style stay in
 * force on the canvas until changed, which is why they are put back after use.
 */
#include "app/Emblems.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vorlanta {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The colour a fraction t (0..1) of the way from one colour to another.
Rgb blend(Rgb from, Rgb to, double t) {
    // Rounds each channel to the nearest whole number: 214 to 245 at t = 1/15 gives 216. t is not
    // clamped, so callers must keep it within 0 to 1.
    const auto mix = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue)};
}

// Keeps thin pens visible at small sizes: 32 / 18 rounds to 2, while 16 / 22 = 0.73 becomes 1.
int penPixels(double pixels) {
    return std::max(1, static_cast<int>(std::lround(pixels)));
}

void startPicture(Canvas& canvas, double width, double height, Rgb background) {
    canvas.SetScale(0, 0, width, height);
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.SetFillStyle(Fill::Transparent);
    canvas.SetDrawWidth(1);
    // Set before Cls, so that the clearing uses this colour.
    canvas.SetBackColor(background);
    canvas.Cls();
}

// Arcs either side of a point, as a radiating antenna is drawn: right from -halfAngle to +halfAngle and
// left from 180 - halfAngle to 180 + halfAngle (degrees).
void waves(Canvas& canvas, double x, double y, double radius, double halfAngleDegrees, Rgb colour) {
    const double half = halfAngleDegrees * kDegree;
    // The right-hand arc crosses angle 0, so it starts just below a full turn instead of at a
    // negative angle: a half angle of 35 runs from 325 to 35 degrees.
    canvas.Arc(x, y, radius, 2 * std::numbers::pi - half, half, colour);
    canvas.Arc(x, y, radius, std::numbers::pi - half, std::numbers::pi + half, colour);
}

} // namespace

void DrawSiteEmblem(Canvas& canvas, double width, double height) {
    const Rgb skyTop{214, 230, 245};
    const Rgb skyBottom{245, 248, 252};
    startPicture(canvas, width, height, skyBottom);

    // The sky brightens towards the horizon, in bands.
    const int bands = 16;
    for (int band = 0; band < bands; ++band) {
        const double top = height * band / bands;
        const double bottom = height * (band + 1) / bands;
        // Dividing by 15 rather than 16 makes the first band exactly skyTop and the last exactly
        // skyBottom. Each band ends where the next begins, leaving no gap.
        canvas.FilledBox(0, top, width - 1, bottom, blend(skyTop, skyBottom, band / (bands - 1.0)));
    }
    canvas.Box(0, 0, width - 1, height - 1, Rgb{160, 176, 196});

    const double mastX = width * 0.5;
    const double top = height * 0.22;
    const double ground = height * 0.86;

    // Waves on both sides of the mast top, fading outwards.
    canvas.SetDrawWidth(2);
    // The largest radius is 0.34 of the height; at 35 degrees it rises about 0.195 above the mast
    // top, which lies at 0.22, so the arcs stay inside the picture. The last one still keeps a
    // fifth of its blue.
    for (int k = 1; k <= 4; ++k)
        waves(canvas, mastX, top, k * height * 0.085, 35, blend(Rgb{40, 90, 170}, skyTop, 0.2 * k));

    // The lattice mast: two legs and braced bays.
    const double halfBase = height * 0.12;
    const double halfTop = height * 0.02;
    const Rgb steel{70, 78, 92};
    canvas.SetDrawWidth(2);
    canvas.Line(mastX - halfBase, ground, mastX - halfTop, top, steel);
    canvas.Line(mastX + halfBase, ground, mastX + halfTop, top, steel);
    canvas.SetDrawWidth(1);
    const int bays = 7;
    for (int i = 0; i < bays; ++i) {
        // Bays count up from the ground, and the half-width shrinks in step with the height, so
        // the brace ends lie on the legs. At height 700 the first bay goes from y 602 to 538 and
        // its half-width from 84 to 74.
        const double y0 = ground - (ground - top) * i / bays;
        const double y1 = ground - (ground - top) * (i + 1) / bays;
        const double w0 = halfBase - (halfBase - halfTop) * i / bays;
        const double w1 = halfBase - (halfBase - halfTop) * (i + 1) / bays;
        canvas.Line(mastX - w0, y0, mastX + w1, y1, steel);
        canvas.Line(mastX + w0, y0, mastX - w1, y1, steel);
        canvas.Line(mastX - w1, y1, mastX + w1, y1, steel);
    }

    // Antenna panels either side of the top, and the red beacon.
    const double panelWidth = std::max(2.0, height * 0.015);
    const double panelHeight = height * 0.08;
    canvas.SetFillStyle(Fill::Solid);
    canvas.SetFillColor(Rgb{235, 238, 242});
    canvas.Box(mastX - halfTop - 1 - panelWidth, top + 2, mastX - halfTop - 1, top + 2 + panelHeight, steel);
    canvas.Box(mastX + halfTop + 1, top + 2, mastX + halfTop + 1 + panelWidth, top + 2 + panelHeight, steel);
    const double beacon = std::max(1.5, height * 0.013);
    canvas.SetFillColor(Rgb{220, 40, 40});
    // Centred one radius above the mast top, so the beacon rests on it.
    canvas.Circle(mastX, top - beacon, beacon, Rgb{220, 40, 40});
    canvas.SetFillStyle(Fill::Transparent);

    // Ground.
    canvas.SetDrawWidth(2);
    canvas.Line(width * 0.12, ground, width * 0.88, ground, Rgb{110, 140, 90});
    canvas.SetDrawWidth(1);
}

void DrawAboutIcon(Canvas& canvas, double size) {
    const double s = size;
    startPicture(canvas, s, s, Rgb{255, 255, 255});
    const Rgb steel{60, 60, 60};
    canvas.SetDrawWidth(penPixels(s / 18.0));
    canvas.Line(s * 0.5, s * 0.3, s * 0.3, s * 0.95, steel);
    canvas.Line(s * 0.5, s * 0.3, s * 0.7, s * 0.95, steel);
    // The legs are about 0.4 and 0.6 across at this height, so the bar meets both.
    canvas.Line(s * 0.4, s * 0.62, s * 0.6, s * 0.62, steel);
    canvas.SetDrawWidth(penPixels(s / 22.0));
    for (int ring = 1; ring <= 2; ++ring)
        waves(canvas, s * 0.5, s * 0.28, s * 0.14 * ring, 40, Rgb{0, 0, 250});
    canvas.SetDrawWidth(1);
    canvas.SetFillStyle(Fill::Solid);
    canvas.SetFillColor(Rgb{200, 0, 0});
    // Drawn after the legs, to cover the point where they join.
    canvas.Circle(s * 0.5, s * 0.28, s * 0.06, Rgb{200, 0, 0});
    canvas.SetFillStyle(Fill::Transparent);
}

void DrawAboutCurve(Canvas& canvas, double width, double height) {
    startPicture(canvas, width, height, Rgb{255, 255, 255});
    const Rgb axes{130, 130, 130};
    canvas.Line(2, height - 3, width - 2, height - 3, axes);
    canvas.Line(3, 2, 3, height - 2, axes);

    // The density of a point source, 1 / d^2, from d = 1 at the top left to d = 13 at the right.
    const double left = 4, bottom = height - 4, span = std::max(1.0, width - 8);
    const auto y = [&](double x) {
        const double d = 1.0 + 12.0 * x / span;
        // At height 40 the curve starts at y = 4 for d = 1, has dropped to 28 at d = 2 and ends
        // just above the bottom, 36.
        return bottom - (height - 8) / (d * d);
    };
    canvas.SetDrawWidth(2);
    for (int x = 1; x <= static_cast<int>(span); ++x)
        canvas.Line(left + x - 1, y(x - 1), left + x, y(x), Rgb{250, 0, 250});
    canvas.SetDrawWidth(1);
}

void DrawAboutScale(Canvas& canvas, double width, double height) {
    startPicture(canvas, width, height, Rgb{255, 255, 255});
    struct Stop {
        double at;
        Rgb colour;
    };
    const Stop stops[] = {{0.0, {0, 0, 250}}, {0.35, {0, 250, 0}}, {0.65, {250, 250, 0}}, {1.0, {250, 0, 0}}};
    // One band of colour a pixel wide at every x.
    const int columns = std::max(1, static_cast<int>(std::lround(width)));
    for (int x = 0; x < columns; ++x) {
        // A single column would divide zero by zero, so it takes the first colour; otherwise the
        // last column reaches exactly 1.
        const double t = columns > 1 ? x / (columns - 1.0) : 0.0;
        int leg = 0;
        // Stopping at leg 2 keeps leg + 1 within the four stops. For t = 0.5 the leg is 1, halfway
        // from green to yellow, which gives 125, 250, 0.
        while (leg < 2 && t > stops[leg + 1].at)
            ++leg;
        const Stop& from = stops[leg];
        const Stop& to = stops[leg + 1];
        canvas.FilledBox(x, 0, x, height - 1,
                         blend(from.colour, to.colour, (t - from.at) / (to.at - from.at)));
    }
}

} // namespace vorlanta
