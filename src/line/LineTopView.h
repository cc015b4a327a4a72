#pragma once

#include <array>
#include <optional>

#include "platform/Canvas.h"

namespace vorlanta {

// What the line window's top view shows: the current source with its horizontal pattern and the
// calculation line through two points, around the site's origin. Metres, X east, Y north; azimuths in
// degrees clockwise from north.
struct LineTopViewInput {
    int zoom = 0;                // the slider, -8 .. 8
    double pictureHeight = 6000; // twips; the view is the square at the picture's left
    struct Source {
        double OdlX = 0, OdlY = 0, Azymut = 0;
    };
    std::optional<Source> source; // none while no project is open: the axes alone
    double Pkt1X = 0, Pkt1Y = 0, Pkt2X = 0, Pkt2Y = 1;
    // The chart copy of the source's horizontal cut: angle (degrees) and linear factor by azimuth
    // offset 0..360. None: no pattern is drawn.
    struct Pattern {
        std::array<float, 361> angles{};
        std::array<float, 361> values{};
    };
    std::optional<Pattern> pattern;
};

struct LineTopViewOutcome {
    double TopViewRange = 0; // m, the world distance one whole axis spans
    double TopViewScale = 0; // twips per metre
};

// The range (m) of the view for the largest coordinate E (m): 10, 20, .. 100 for E up to 100 (each
// bound included: 10 gives 10, 10.5 gives 20), then 500, 1000, 5000, 10000 up to E = 10000, above that
// the whole part of E.
double TopViewRangeFor(double largestCoordinate);

// The table index of the pattern point at offset `offset` (0..360) for an antenna at `azimuth`
// (degrees; reduced into one turn first): azimuth + offset brought into 0..360 and rounded half to even.
int TopViewPatternIndex(double azimuth, int offset);

// Draws the top view: axes with ticks and the compass labels, the tick step in metres, the calculation
// line cut at the edges of the range, the antenna bar and azimuth line, the line's two points, the
// pattern (radius 0.75 of the axis length for a factor of 1) and the title "Top view".
LineTopViewOutcome DrawLineTopView(Canvas& canvas, const LineTopViewInput& input);

} // namespace vorlanta
