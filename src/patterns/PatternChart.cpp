#include "patterns/PatternChart.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "platform/Text.h"

namespace vorlanta {

namespace {

constexpr Rgb kGridColour{128, 128, 128}; // standard colour 8, grey
constexpr Rgb kCurveColour{255, 0, 0};    // standard colour 12, light red
constexpr double kDegree = std::numbers::pi / 180.0;

void DrawPolarGrid(Canvas& canvas, int H, int W, int x0, int y0, const PatternChartLevels& levels) {
    const double cx = W / 2.0 + x0 + x0;
    const double cy = H / 2.0 + y0 + y0;
    const double R = W / 2.0 - 250.0;
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.SetDrawWidth(1);
    canvas.MoveTo(cx, cy);
    canvas.SetFontBold(false);

    for (int i = 1; i <= 9; ++i)
        canvas.Circle(cx, cy, R * PowerOfTen(levels.PatternRingLevelsDb[i] / 20.0));

    // Every 30 degrees from the centre; the others only outside the -10 dB ring, to keep the middle clear.
    const double inner = R * PowerOfTen(-10.0 / 20.0);
    for (int i = 1; i <= 36; ++i) {
        const double a = i * 10 * kDegree;
        const double dx = std::sin(a);
        const double dy = std::cos(a);
        const double from = i % 3 == 0 ? 0.0 : inner;
        canvas.Line(cx + from * dx, cy + from * dy, cx + R * dx, cy + R * dy, kGridColour);
    }

    // Ring labels stand beside the 0-degree radial, just above their rings. The rings of -1 .. -4 dB and of
    // -15 and -20 dB lie about a line of text apart: a label that would run into the one above it on the
    // right goes to the left of the radial, and one that fits on neither side is left out.
    canvas.SetFontSize(8);
    std::optional<double> lastRight;
    std::optional<double> lastLeft;
    for (int i = 1; i <= 9; ++i) {
        const int level = levels.PatternRingLevelsDb[i];
        const QString text = FormatMask(level, QStringLiteral("#0")) + QStringLiteral("dB");
        const double top = cy + 160 + R * PowerOfTen(level / 20.0);
        // A line of text and a fifth of one more, so that neighbouring labels stay apart to the eye.
        const double height = std::fabs(canvas.TextHeight(text)) * 1.2;
        // y grows upwards: a label occupies its top down to top - height.
        const auto clears = [&](const std::optional<double>& above) {
            return !above || *above - height >= top;
        };
        if (clears(lastRight)) {
            PrintAt(canvas, cx + 50, top, text);
            lastRight = top;
        } else if (clears(lastLeft)) {
            PrintAt(canvas, cx - 50 - canvas.TextWidth(text), top, text);
            lastLeft = top;
        }
    }

    canvas.SetFontSize(8);
    struct Label {
        const char* text;
        double x, y;
    };
    const Label labels[] = {
        {"90", cx + R - 200, cy + 200}, {"o", cx + R + 10, cy + 280},    {"180", cx - 150, cy - R},
        {"o", cx + 120, cy - R + 80},   {"270", cx - R - 250, cy + 200}, {"o", cx - R + 20, cy + 280},
    };
    for (const Label& label : labels)
        PrintAt(canvas, label.x, label.y, QString::fromLatin1(label.text));
}

void DrawCartesianGrid(Canvas& canvas, int H, int W, int x0, int y0) {
    const double column = W / 20.0;
    const double row = H / 12.0;
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.SetDrawWidth(1);
    canvas.Line(x0 + column, y0 + row, x0 + W - column, y0 + row, kGridColour);
    canvas.Line(x0 + column, y0 + row, x0 + column, y0 + H - row, kGridColour);

    // The grid is dotted by single points: 91 a row, 51 a column.
    for (int k = 2; k <= 11; ++k)
        for (int p = 5; p <= 95; ++p)
            canvas.PSet(x0 + p * (W / 100.0), y0 + k * row);
    for (int k = 2; k <= 19; ++k)
        for (int p = 5; p <= 55; ++p)
            canvas.PSet(x0 + k * column, y0 + p * (H / 60.0));

    canvas.SetDrawStyle(LineStyle::Dot);
    canvas.SetDrawWidth(1);

    const double labelTop = y0 + row - 50;
    PrintAt(canvas, x0 + 200, labelTop, QStringLiteral("0"));
    for (int k = 1; k <= 18; ++k) {
        const QString text = FormatMask(10.0 * k, QStringLiteral("#0"));
        PrintAt(canvas, x0 + (k + 1) * column - canvas.TextWidth(text) / 2, labelTop, text);
    }
    for (int k = 1; k <= 10; ++k) {
        const QString text = FormatMask(k / 10.0, QStringLiteral("#0.0"));
        PrintAt(canvas, x0 + 40, y0 + (k + 1) * row - canvas.TextHeight(text) / 2, text);
    }

    canvas.SetFontBold(true);
    const QString angle = QStringLiteral("Angle");
    PrintAt(canvas, x0 + W - canvas.TextWidth(angle) - 100, y0 + 220, angle);
    PrintAt(canvas, x0 + 200, y0 + H - 150, QStringLiteral("VRP"));
    canvas.SetFontBold(false);
}

void DrawPolarCurve(Canvas& canvas, std::span<const float> angles, std::span<const float> values, int n,
                    int H, int W, int x0, int y0) {
    const double mx = x0 + W / 2.0;
    const double my = y0 + H / 2.0;
    const double R = W / 2.0 - 250.0;
    canvas.SetDrawStyle(LineStyle::Solid);
    const std::size_t count =
        std::min<std::size_t>({n > 0 ? static_cast<std::size_t>(n) : 0, angles.size(), values.size()});
    const auto point = [&](std::size_t k) {
        const double a = angles[k] * kDegree;
        const double r = R * values[k];
        return QPointF(mx + r * std::sin(a), my + r * std::cos(a));
    };
    for (std::size_t i = 1; i < count; ++i) {
        const QPointF from = point(i - 1);
        const QPointF to = point(i);
        canvas.Line(from.x(), from.y(), to.x(), to.y(), kCurveColour);
    }
}

void DrawCartesianCurve(Canvas& canvas, std::span<const float> values, int n, int H, int W, int x0, int y0) {
    const double xl = x0 + W / 20.0;
    const double yb = y0 + H / 12.0;
    const double plotWidth = W - W / 10.0;
    const double plotHeight = H - H / 6.0;
    canvas.SetDrawStyle(LineStyle::Solid);
    for (int i = 1; i <= n; ++i) {
        int j = i - 90;
        if (j < 0)
            j += 360;
        const int jp = j == 0 ? 359 : j - 1;
        // n above 450 would read round the cut a second time; past the array nothing is drawn.
        if (j >= static_cast<int>(values.size()) || jp >= static_cast<int>(values.size()) || j > 359)
            continue;
        canvas.Line(xl + (i - 1) * plotWidth / n, yb + values[static_cast<std::size_t>(jp)] * plotHeight,
                    xl + i * plotWidth / n, yb + values[static_cast<std::size_t>(j)] * plotHeight,
                    kCurveColour);
    }
}

} // namespace

double PowerOfTen(double x) {
    return std::exp(x * std::log(10.0));
}

void DrawPatternGrid(Canvas& canvas, const QString& code, int H, int W, int x0, int y0,
                     const PatternChartLevels& levels) {
    if (code == QLatin1String("P"))
        DrawCartesianGrid(canvas, H, W, x0, y0);
    else
        DrawPolarGrid(canvas, H, W, x0, y0, levels);
}

void DrawPatternCurve(Canvas& canvas, std::span<const float> angles, std::span<const float> values,
                      const QString& code, int n, int H, int W, int x0, int y0) {
    if (code == QLatin1String("P"))
        DrawCartesianCurve(canvas, values, n, H, W, x0, y0);
    else
        DrawPolarCurve(canvas, angles, values, n, H, W, x0, y0);
}

} // namespace vorlanta
