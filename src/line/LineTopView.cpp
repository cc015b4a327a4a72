/*
 * Draws a plan of the antenna, its pattern and the calculation line on a square canvas. The axes
 * come first and depend on the zoom alone; then the largest coordinate picks a world range, which
 * fixes the scale in twips per metre. All site positions pass through that one scale, while the
 * antenna marks and the pattern keep sizes of their own. Pen width and style are canvas state
 * carried from step to step, so the order of the drawing calls matters.
 */
#include "line/LineTopView.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Text.h"

namespace vorlanta {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kMagenta{255, 0, 255};
constexpr Rgb kGreen{0, 255, 0};

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

// An angle brought into one turn; NaN and infinities count as 0.
double ReducedAngle(double degrees) {
    if (!std::isfinite(degrees))
        return 0.0;
    // fmod keeps the sign, so -450 gives -90, and callers must cope with negative angles.
    return std::fmod(degrees, 360.0);
}

QString Degrees(const char* number) {
    return QString::fromLatin1(number) + QChar(0x00B0);
}

} // namespace

double TopViewRangeFor(double E) {
    const double q = E / 10;
    if (!(q > 1000)) {
        static const double bounds[][2] = {{1, 10},   {2, 20},     {3, 30},     {4, 40},      {5, 50},
                                           {6, 60},   {7, 70},     {8, 80},     {9, 90},      {10, 100},
                                           {50, 500}, {100, 1000}, {500, 5000}, {1000, 10000}};
        for (const auto& [upper, range] : bounds) {
            if (q <= upper)
                return range;
        }
    }
    // Reached for E above 10000: 12345.6 gives 12345. An E of 0 takes the first table entry, 10,
    // so a scale divided by the range stays finite.
    return std::floor(E);
}

int TopViewPatternIndex(double azimuth, int offset) {
    // The reduced azimuth lies between -360 and 360 and the offset in 0..360, so one turn added or
    // taken away is enough: 350 + 20 gives 10, -90 + 30 gives 300. Exactly 360 stays 360, which
    // the 361-entry tables hold.
    double a = ReducedAngle(azimuth) + offset;
    if (a > 360)
        a -= 360;
    else if (a < 0)
        a += 360;
    return std::clamp(static_cast<int>(VbRound(a)), 0, 360);
}

LineTopViewOutcome DrawLineTopView(Canvas& canvas, const LineTopViewInput& input) {
    const double H = input.pictureHeight;
    // v is a double so that v / 10 keeps its fraction. With H = 6000, zoom 0 gives an axis length
    // e of 3400, a margin o of 1300 and a centre c of 3000; zoom -8 shrinks e to 680.
    const double v = std::clamp(input.zoom, -8, 8);
    const double e = (v / 10 + 1) * 3400;
    const double o = (H - e) / 2;
    const double c = H / 2;

    canvas.Cls();
    canvas.SetForeColor(kBlack);
    canvas.SetDrawWidth(1);
    canvas.SetDrawStyle(LineStyle::Solid);

    canvas.Line(o, c, H - o, c);
    canvas.Line(c, o, c, H - o);
    canvas.Line(H - o - 150, c - 40, H - o, c);
    canvas.Line(H - o - 150, c + 40, H - o, c);
    canvas.Line(c - 40, o + 150, c, o);
    canvas.Line(c + 40, o + 150, c, o);
    // The ticks leave out the right end of X and the top end of Y, where the arrowheads are.
    for (int i = 0; i <= 9; ++i) {
        canvas.Line(o + i * e / 10, c - 30, o + i * e / 10, c + 30);
        canvas.Line(c - 30, o + (i + 1) * e / 10, c + 30, o + (i + 1) * e / 10);
    }

    double E = 0;
    if (input.source) {
        // The source's coordinates count three times, which keeps it within a third of the range
        // from the centre. If OdlX = 12 is the largest, E is 36, the range 40 and, at zoom 0, the
        // scale 85, so the source sits 1020 twips right of the centre on a half axis of 1700.
        for (const double value : {3 * input.source->OdlX, 3 * input.source->OdlY, input.Pkt2Y, input.Pkt1Y,
                                   input.Pkt2X, input.Pkt1X})
            if (std::isfinite(value))
                E = std::max(E, std::abs(value));
    }
    LineTopViewOutcome outcome;
    const double B = TopViewRangeFor(E);
    const double s = e / B;
    outcome.TopViewRange = B;
    outcome.TopViewScale = s;
    const auto px = [&](double x) { return c + s * x; };
    // Picture y grows downward while north points up, hence the minus.
    const auto py = [&](double y) { return c - s * y; };

    if (input.source) {
        const LineTopViewInput::Source& source = *input.source;
        // The calculation line across the square -B..B, cut at its edges.
        canvas.SetDrawStyle(LineStyle::Dot);
        double x1, y1, x2, y2;
        // A north-south line has no slope, so it is handled apart to avoid dividing by zero.
        if (input.Pkt1X == input.Pkt2X) {
            x1 = x2 = input.Pkt1X;
            y1 = -B;
            y2 = B;
        } else {
            const double a = (input.Pkt2Y - input.Pkt1Y) / (input.Pkt2X - input.Pkt1X);
            const double b = input.Pkt1Y - a * input.Pkt1X;
            // Takes the point at a side edge and, if it is too high or low, slides it along the
            // line to the top or bottom edge. With B = 10 and y = 2x, x = 10 gives y = 20, so the
            // end becomes (5, 10).
            const auto cut = [&](double x, double& cx, double& cy) {
                cx = x;
                cy = b + a * x;
                if (a != 0 && cy > B) {
                    cx = (B - b) / a;
                    cy = B;
                } else if (a != 0 && cy < -B) {
                    cx = (-B - b) / a;
                    cy = -B;
                }
            };
            cut(-B, x1, y1);
            cut(B, x2, y2);
        }
        canvas.Line(px(x1), py(y1), px(x2), py(y2), kBlue);

        const double sx = px(source.OdlX);
        const double sy = py(source.OdlY);
        const double A = Radians(ReducedAngle(source.Azymut));
        canvas.SetDrawStyle(LineStyle::Solid);
        canvas.SetDrawWidth(3);
        // The bar stands at right angles to the azimuth: at 0 degrees it lies level and the dashed
        // line below points straight up.
        canvas.Line(sx + 100 * std::cos(A), sy + 100 * std::sin(A), sx - 100 * std::cos(A),
                    sy - 100 * std::sin(A), kRed);
        canvas.SetDrawWidth(1);
        canvas.SetDrawStyle(LineStyle::Dash);
        canvas.Line(sx, sy, sx + 400 * std::sin(A), sy - 400 * std::cos(A), kRed);

        canvas.SetDrawStyle(LineStyle::Solid);
        canvas.SetDrawWidth(5);
        canvas.PSet(px(input.Pkt1X), py(input.Pkt1Y), kMagenta);
        canvas.PSet(px(input.Pkt2X), py(input.Pkt2Y), kGreen);
        // The pattern curve sets only the style, so the width must be back at 1 here.
        canvas.SetDrawWidth(1);
    }

    PrintAt(canvas, o - 300, c + 50, Degrees("270"));
    PrintAt(canvas, c + 200, o, QStringLiteral("Y"));
    PrintAt(canvas, c + 50, o - 200, Degrees("0"));
    PrintAt(canvas, H - o, c + 50, Degrees("90"));
    // One tick step in metres: a range of 40 is labelled 4.
    PrintAt(canvas, c + 350, c + 50, DoubleToText(B / 10));
    PrintAt(canvas, H - o - 100, c + 200, QStringLiteral("X"));
    PrintAt(canvas, c + 50, H - o, Degrees("180"));

    if (input.source && input.pattern) {
        const LineTopViewInput::Pattern& pattern = *input.pattern;
        const double sx = px(input.source->OdlX);
        const double sy = py(input.source->OdlY);
        const double R = 0.75 * e;
        // The radius is looked up by the offset from the antenna's axis, the direction by the
        // turned index: azimuth 90 and offset 10 use values[10] and angles[100].
        const auto point = [&](int j) {
            const int a = TopViewPatternIndex(input.source->Azymut, j);
            const double T = Radians(pattern.angles[static_cast<std::size_t>(a)]);
            const double r = R * pattern.values[static_cast<std::size_t>(j)];
            return QPointF(sx + r * std::sin(T), sy - r * std::cos(T));
        };
        canvas.SetDrawStyle(LineStyle::Solid);
        QPointF previous = point(0);
        for (int k = 1; k <= 360; ++k) {
            const QPointF next = point(k);
            canvas.Line(previous.x(), previous.y(), next.x(), next.y(), kRed);
            previous = next;
        }
    }

    PrintAt(canvas, 50, 50, QStringLiteral("Top view"));
    return outcome;
}

} // namespace vorlanta
