/*
 * Builds the distance chart's curve from line rows and draws it with grid, axis labels, reference
 * levels, memorised curves and legend. Rows become a curve with rounded axis maxima; a frame made
 * from the picture size and those maxima then maps metres and mW/m2 to canvas positions for
 * whatever is plotted. A redraw first settles the y maximum, since curve, levels and memory curves
 * share one scale, and only then clears and draws. Densities stay in mW/m2 throughout; the unit
 * changes only in the labels and in the maximum reported with them.
 */
#include "charts/DistanceChart.h"

#include <algorithm>
#include <cmath>

#include "charts/NiceScale.h"
#include "line/LineRun.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

constexpr Rgb kAxisGrey{128, 128, 128};
constexpr Rgb kCurrentCurveRed{255, 0, 0};
constexpr Rgb kBlack{0, 0, 0};

// Where a point (m, mW/m2) lies on the picture.
struct ChartFrame {
    // Picture size, the margins on either side, and the axis maxima, which must be positive
    // because the mappings divide by them.
    double W, H, mx, my;
    float xmax, ymax;
    // With W = 2200 the margin is 100 and the plot 2000 wide, so x = 25 on an axis of 50 lies at
    // 100 + 25 * 2000 / 50 = 1100.
    double X(double x) const { return mx + x * (W - 2 * mx) / xmax; }
    // Canvas y grows downwards: density 0 lies at H - my and the maximum at my.
    double Y(double y) const { return H - (my + y * (H - 2 * my) / ymax); }
};

ChartFrame FrameFor(double W, double H, float xmax, float ymax) {
    // A maximum that is not positive would divide by 0; the chart's maxima never are.
    const float safeX = xmax > 0.0f && std::isfinite(xmax) ? xmax : 1.0f;
    const float safeY = ymax > 0.0f && std::isfinite(ymax) ? ymax : 1.0f;
    // These margins leave a plot exactly 20 mx wide and 10 my high. The grid and the labels rely
    // on that when they place ticks at whole multiples of a margin.
    return {W, H, W / 22.0, H / 12.0, safeX, safeY};
}

// A point's pair is drawn when both densities are non-zero (their product taken in single precision).
bool Joins(float a, float b) {
    // Two very small densities can also fail the test: 1e-30 times 1e-30 underflows to 0 in single
    // precision.
    return a * b != 0.0f;
}

// The frame, the dotted grid and the current curve.
void DrawFrameAndCurve(Canvas& canvas, const ChartFrame& f, const std::vector<float>& x,
                       const std::vector<float>& y) {
    const double W = f.W, H = f.H, mx = f.mx, my = f.my;
    canvas.SetDrawWidth(1);
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.Line(mx, H - my, W - mx, H - my, kAxisGrey);
    canvas.Line(mx, my, mx, H - my, kAxisGrey);
    // Rows at every tenth of the y maximum, columns at every twentieth of the x maximum.
    for (int i = 2; i <= 11; ++i) {
        // A tenth of the plot height equals my, so i = 2 is the row one tenth above the axis and i
        // = 11 the top edge.
        const double rowY = H - i * (H - 2 * my) / 10.0;
        // The step is mx / 5, so the dots run from the left axis (j = 5) to the right edge (j =
        // 105).
        for (int j = 5; j <= 105; ++j)
            canvas.PSet(j * (W - 2 * mx) / 100.0, rowY);
    }
    for (int i = 2; i <= 21; ++i) {
        // The step is mx, so i = 2 is the first column right of the axis and i = 21 the right
        // edge.
        const double columnX = i * (W - 2 * mx) / 20.0;
        for (int j = 5; j <= 55; ++j)
            canvas.PSet(columnX, H - j * (H - 2 * my) / 50.0);
    }
    canvas.SetDrawWidth(3);
    canvas.SetDrawStyle(LineStyle::Solid);
    const std::size_t count = std::min(x.size(), y.size());
    // Segments join neighbouring points, so a zero density leaves a gap on both sides of it and a
    // single point draws nothing.
    for (std::size_t k = 1; k < count; ++k)
        if (Joins(y[k - 1], y[k]))
            canvas.Line(f.X(x[k - 1]), f.Y(y[k - 1]), f.X(x[k]), f.Y(y[k]), kCurrentCurveRed);
}

// The origin, the distance and density labels and the unit; returns the maximum in the unit shown.
float DrawLabels(Canvas& canvas, const ChartFrame& f) {
    const double W = f.W, H = f.H, mx = f.mx, my = f.my;
    const QChar decimal = RegionalDecimalSeparator();
    canvas.SetDrawWidth(1);
    canvas.SetDrawStyle(LineStyle::Dot);
    canvas.SetFontBold(false);
    PrintAt(canvas, 40, H - 450, QStringLiteral("0"));
    const QString xMask = AxisLabelMask(f.xmax);
    for (int i = 2; i <= 20; i += 2) {
        const QString text = FormatMask(static_cast<double>(f.xmax) * i / 20.0, xMask, decimal);
        // Column mx * (i + 1) is where i twentieths of the maximum fall; i = 2 gives 3 mx, one
        // tenth along the axis. Half the text width centres the label on it.
        PrintAt(canvas, mx * (i + 1) - canvas.TextWidth(text) / 2, H - 450, text);
    }
    const DensityUnit unit = DensityUnitFor(f.ymax);
    // This limit has to match the one below which DensityUnitFor switches to microwatts, because
    // the unit text is composed here by hand.
    if (f.ymax < 1.0f) {
        // The micro sign stands over the blanks the unit text leaves for it.
        const QString lead = QStringLiteral("power density ");
        PrintAt(canvas, 100, 200, lead + QStringLiteral("   W/m2]"));
        const double microX = 100 + canvas.TextWidth(lead);
        PrintAt(canvas, 100, 30, QStringLiteral("Equivalent plane-wave"));
        // The font name is kept and put back, or the labels that follow would come out in Symbol
        // letters.
        const QString fontName = canvas.Font().name;
        canvas.SetFontName(QStringLiteral("Symbol"));
        // In the Symbol font "m" shows as the Greek mu; the bracket opened here is closed by the
        // text already printed.
        PrintAt(canvas, microX, 200, SymbolFontText(QStringLiteral("[m")));
        canvas.SetFontName(fontName);
    } else {
        PrintAt(canvas, 100, 200, unit.text);
        PrintAt(canvas, 100, 30, QStringLiteral("Equivalent plane-wave"));
    }
    // The mask follows the maximum after the unit switch: 2000 mW/m2 is shown as 2 W/m2, so the
    // labels get two decimals.
    const QString yMask = AxisLabelMask(unit.shownMaximum);
    for (int i = 1; i <= 10; ++i) {
        const QString text = FormatMask(static_cast<double>(unit.shownMaximum) * i / 10.0, yMask, decimal);
        PrintAt(canvas, 40, H - my * (i + 1) + canvas.TextHeight(text) / 2 - 200, text);
    }
    canvas.SetFontBold(true);
    const QString distance = QStringLiteral("Distance [m]");
    PrintAt(canvas, W - canvas.TextWidth(distance) - 200, H - 280, distance);
    canvas.SetFontBold(false);
    return unit.shownMaximum;
}

// The mark is placed from the bottom of the whole picture, which is taller than the plot when a
// legend lies beneath it.
void DrawProductMark(Canvas& canvas, double pictureHeight) {
    canvas.SetFontBold(false);
    canvas.SetForeColor(kBlack);
    PrintAt(canvas, 50, pictureHeight - 250, QStringLiteral("Vorlanta"));
    canvas.SetFontItalic(false);
}

} // namespace

// Rounds up to one leading digit by scaling the distance down to at most 10: 250 becomes 2.5 with
// e = 2, falls between 2 and 3, and gives 300. Exactly 100 stops at 10 with e = 1 and stays 100.
// Anything from 0 to 1 gives 1.
float NiceDistanceMaximum(float distanceM) {
    float m = distanceM;
    int e = 0;
    while (m / 10.0f > 1.0f) {
        m = m / 10.0f;
        ++e;
    }
    for (int k = 1; k <= 10; ++k)
        if (static_cast<float>(k - 1) <= m && m <= static_cast<float>(k))
            return static_cast<float>(std::pow(10.0, e) * k);
    // A negative or NaN distance fits no step and comes back unchanged; ChartCurveOfRows replaces
    // it.
    return m;
}

// The rows must be in ascending distance, since the last one sets the x axis. Without rows the
// result carries the label and the default maxima of 1.
CurrentCurve ChartCurveOfRows(const std::vector<DistanceRow>& rows, float fnadMHz, float maxSizeM,
                              bool hideNearField, const QString& label) {
    CurrentCurve curve;
    curve.CurveLabel = label;
    if (rows.empty())
        return curve;
    const double radius = ValidityRadius(fnadMHz, maxSizeM);
    float ymax = rows.front().FM_S;
    for (const DistanceRow& row : rows) {
        float y = row.FM_S;
        // Written as a negated comparison, so a point exactly on the radius, or one whose distance
        // is NaN, is hidden too.
        if (hideNearField && !(row.Odleglosc > radius))
            y = 0.0f;
        else if (y > ymax)
            ymax = y;
        curve.CurveX.push_back(row.OdlPoziom);
        curve.CurveY.push_back(y);
    }
    curve.CurvePointCount = static_cast<int>(rows.size());
    // A flat zero curve or a non-finite maximum gets 1, so the scale rounding starts from a usable
    // number.
    if (ymax == 0.0f || !std::isfinite(ymax))
        ymax = 1.0f;
    curve.CurveYMax = static_cast<float>(NiceScaleMaximum<float>(ymax));
    const float xmax = NiceDistanceMaximum(rows.back().OdlPoziom);
    // A last distance that is negative or not a number gives an axis of 1 m.
    curve.CurveXMax = xmax > 0.0f && std::isfinite(xmax) ? xmax : 1.0f;
    return curve;
}

// Undoes DistanceChartCaption by skipping the dash and the blank after it. The first dash decides,
// so "Power density - A-B" gives "A-B" with the label's own dash intact.
QString CurveLabelFromCaption(const QString& caption) {
    const qsizetype dash = caption.indexOf(QLatin1Char('-'));
    return dash < 0 ? caption.mid(1) : caption.mid(dash + 2);
}

QString DistanceChartCaption(const QString& label) {
    return QStringLiteral("Power density - ") + label;
}

DensityUnit DensityUnitFor(float maximumMilliwatts) {
    if (maximumMilliwatts > 1000.0f)
        return {maximumMilliwatts / 1000.0f, QStringLiteral("power density [W/m2]")};
    if (maximumMilliwatts >= 1.0f)
        return {maximumMilliwatts, QStringLiteral("power density [mW/m2]")};
    return {maximumMilliwatts * 1000.0f, QStringLiteral("power density [\u00b5W/m2]")};
}

QString AxisLabelMask(float maximum) {
    if (maximum < 10.0f)
        return QStringLiteral("0.00");
    if (maximum < 100.0f)
        return QStringLiteral("#0.0");
    return QStringLiteral("#0");
}

// The plain picture, without levels, memory curves or legend. It does not clear the canvas, unlike
// PokazPamiec2.
void DrawDistanceChart(Canvas& canvas, double W, double H, float xmax, float ymax,
                       const std::vector<float>& x, const std::vector<float>& y) {
    const ChartFrame frame = FrameFor(W, H, xmax, ymax);
    DrawFrameAndCurve(canvas, frame, x, y);
    DrawLabels(canvas, frame);
    DrawProductMark(canvas, H);
}

int LegendRows(int checkedCount) {
    // The current curve takes an entry of its own, but only when some memory curve is checked.
    // Three checked curves make 4 entries and (4 + 2) / 3 = 2 rows.
    const int entries = checkedCount > 0 ? checkedCount + 1 : 0;
    return (entries + 2) / 3;
}

// The maximum only ever rises from the current curve's own. Levels above it are rounded up to a
// scale value; memorised maxima are used as stored.
float RedrawYMaximum(const DistanceRedrawInput& input) {
    float ymax = input.curve.CurveYMax;
    for (const std::optional<float>& level : {input.publicLevel, input.occupationalLevel})
        if (level && *level > ymax)
            ymax = static_cast<float>(NiceScaleMaximum<float>(*level));
    if (input.memoryShown) {
        for (int k = 1; k <= input.memory.ChartMemoryCount; ++k) {
            const auto index = static_cast<std::size_t>(k - 1);
            // The checked list may be shorter than the memory; curves beyond its end count as
            // unchecked.
            const bool checked = index < input.checked.size() && input.checked[index];
            if (checked && input.memory.ChartMemoryYMax[index] > ymax)
                ymax = input.memory.ChartMemoryYMax[index];
        }
    }
    return ymax;
}

// Draws in layers: grid and current curve, levels, memory curves, labels, legend. The outcome
// returns the y maximum both in mW/m2 and in the unit shown, and the legend rows that add to the
// picture's height.
DistanceRedrawOutcome PokazPamiec2(Canvas& canvas, const DistanceRedrawInput& input) {
    DistanceRedrawOutcome outcome;
    const CurrentCurve& curve = input.curve;
    const ChartMemory& memory = input.memory;
    outcome.yMaximumMilliwatts = RedrawYMaximum(input);
    // The y maximum covers the levels and checked curves, but the x axis stays that of the current
    // curve.
    const ChartFrame f = FrameFor(input.width, input.height, curve.CurveXMax, outcome.yMaximumMilliwatts);
    outcome.mmxX = f.xmax;
    int checkedCount = 0;
    if (input.memoryShown)
        for (int k = 1; k <= memory.ChartMemoryCount; ++k)
            if (static_cast<std::size_t>(k - 1) < input.checked.size() && input.checked[k - 1])
                ++checkedCount;
    outcome.legendRows = input.memoryShown ? LegendRows(checkedCount) : 0;

    canvas.Cls();
    DrawFrameAndCurve(canvas, f, curve.CurveX, curve.CurveY);

    // The reference levels run from the curve's first distance to its last.
    if (curve.CurvePointCount > 0) {
        const double left = f.X(curve.CurveX.front());
        const double right = f.X(curve.CurveX[static_cast<std::size_t>(curve.CurvePointCount - 1)]);
        // The curve's pen is put back after the levels, because the memory curves below set no
        // width or style of their own.
        const int width = canvas.DrawWidth();
        const LineStyle style = canvas.DrawStyle();
        // Both levels are drawn as a pair of black dashed lines; the distance between the two
        // lines, 15 or 20, tells them apart.
        const std::pair<std::optional<float>, double> levels[] = {{input.publicLevel, 15.0},
                                                                  {input.occupationalLevel, 20.0}};
        for (const auto& [level, gap] : levels) {
            if (!level)
                continue;
            canvas.SetDrawWidth(1);
            canvas.SetDrawStyle(LineStyle::Dash);
            const double levelY = f.Y(*level);
            canvas.Line(left, levelY, right, levelY, kBlack);
            canvas.Line(left, levelY + gap, right, levelY + gap, kBlack);
            canvas.SetDrawWidth(width);
            canvas.SetDrawStyle(style);
        }
    }

    // The curve number itself is the index, not k - 1, so the palette must reach index 40.
    auto colourOf = [&](int k) { return input.palette[static_cast<std::size_t>(std::min(k, 40))]; };
    if (input.memoryShown) {
        for (int k = 1; k <= memory.ChartMemoryCount; ++k) {
            if (static_cast<std::size_t>(k - 1) >= input.checked.size() || !input.checked[k - 1])
                continue;
            const int start = ChartCurveStart(memory, k);
            const int count = memory.ChartMemoryPointCounts[static_cast<std::size_t>(k - 1)];
            // Starting at start + 1 keeps the first segment from joining the previous curve's last
            // point. A curve at 8 with 2 points draws only the segment from 8 to 9.
            for (int i = start + 1; i < start + count; ++i) {
                const auto a = static_cast<std::size_t>(i - 1), b = static_cast<std::size_t>(i);
                // A segment that ends beyond the x axis is left out whole, not cut at the edge.
                if (Joins(memory.ChartMemoryY[a], memory.ChartMemoryY[b]) &&
                    !(memory.ChartMemoryX[b] > f.xmax))
                    canvas.Line(f.X(memory.ChartMemoryX[a]), f.Y(memory.ChartMemoryY[a]),
                                f.X(memory.ChartMemoryX[b]), f.Y(memory.ChartMemoryY[b]), colourOf(k));
            }
        }
    }

    outcome.mmxY = DrawLabels(canvas, f);

    const double pictureHeight = input.height + 300.0 * outcome.legendRows;
    if (input.memoryShown && checkedCount > 0) {
        const double y0 = input.height - 200;
        double x = 500, offset = 0;
        auto entry = [&](const QString& label, Rgb colour) {
            canvas.SetFontBold(false);
            PrintAt(canvas, x + 550, y0 + offset, label);
            const int width = canvas.DrawWidth();
            const LineStyle style = canvas.DrawStyle();
            canvas.SetDrawWidth(2);
            canvas.SetDrawStyle(LineStyle::Solid);
            canvas.Line(x, y0 + offset, x + 450, y0 + offset + 100, colour);
            canvas.SetDrawWidth(width);
            canvas.SetDrawStyle(style);
            // Entries start at 500, 4000 and 7500; the next would be 11000, so the row wraps after
            // three, as LegendRows counts.
            x += 3500;
            if (x > 8000) {
                x = 500;
                offset += 310;
            }
        };
        // The current curve comes first and is the extra entry LegendRows adds.
        entry(curve.CurveLabel, kCurrentCurveRed);
        for (int k = 1; k <= memory.ChartMemoryCount; ++k)
            if (static_cast<std::size_t>(k - 1) < input.checked.size() && input.checked[k - 1])
                entry(memory.ChartMemoryLabels[static_cast<std::size_t>(k - 1)], colourOf(k));
    }
    DrawProductMark(canvas, pictureHeight);
    return outcome;
}

} // namespace vorlanta
