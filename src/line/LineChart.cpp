/*
 * Draws power density against distance, one curve per ticked source, with grid, legend and axis
 * labels. The largest value of the ticked sources sets a rounded axis maximum, which scales the
 * curves and is then converted to a readable unit for the labels alone. Positions are in twips
 * with y growing downwards, so heights are subtracted from the picture height. The outcome hands
 * back the axis maximum, line end and unit suffix.
 */
#include "line/LineChart.h"

#include <cmath>

#include "charts/NiceScale.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

constexpr double W = 10000; // reference width, twips
constexpr double H = 6000;  // reference height, twips
constexpr double kMarginX = W / 22;
constexpr double kMarginY = H / 12;
constexpr Rgb kAxisColour{128, 128, 128};
constexpr Rgb kBlack{0, 0, 0};

// Picks the decimals from the axis maximum, so all ten labels share one format: a maximum of 5
// gives 0.50, 1.00 and so on, while 500 gives 50, 100.
QString LabelMask(double value) {
    if (value >= 100)
        return QStringLiteral("#0");
    if (value >= 10)
        return QStringLiteral("#0.0");
    return QStringLiteral("0.00");
}

} // namespace

float NiceAxisMaximum(float maximum) {
    return static_cast<float>(NiceScaleMaximum(maximum));
}

LineChartOutcome DrawLineChart(Canvas& canvas, const LineChartInput& input,
                               const std::function<void()>& pause) {
    const LineRun& run = input.run;
    const double Hp = input.pictureHeight;
    // A source whose index lies past the end of the checked list counts as not ticked.
    const auto shown = [&](int source) {
        return static_cast<std::size_t>(source) < input.checked.size() &&
               input.checked[static_cast<std::size_t>(source)];
    };
    // Source 0 takes palette entry 1, and sources from 39 on share entry 40, so the palette needs
    // at least 41 entries.
    const auto colourOf = [&](int source) {
        return input.palette[static_cast<std::size_t>(std::min(source + 1, 40))];
    };

    LineChartOutcome outcome;
    const double from = run.PointFrom;
    outcome.LineEndDistance = run.PointTo;

    float maximum = 0.0f;
    for (int i = 0; i < run.SourceCount(); ++i) {
        if (!shown(i))
            continue;
        for (int k = 0; k < run.PointCount; ++k)
            maximum = std::max(maximum, run.Value(k, i));
    }
    float ymax = NiceAxisMaximum(maximum);
    // Stored before the unit conversion below, so callers get the maximum in mW/m2 whatever unit
    // the labels use.
    outcome.AxisMaximum = ymax;

    canvas.Cls();
    canvas.SetForeColor(kBlack);
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.SetDrawWidth(1);
    canvas.SetFontBold(false);
    canvas.SetFontItalic(false);

    canvas.Line(kMarginX, Hp - kMarginY, W - kMarginX, Hp - kMarginY, kAxisColour);
    canvas.Line(kMarginX, kMarginY, kMarginX, H - kMarginY, kAxisColour);

    const double plotWidth = W - 2 * kMarginX;
    const double plotHeight = H - 2 * kMarginY;
    // The grid is made of single points. A tenth of the plot height is 500 twips, the same as the
    // margin, so j = 1 would fall on the distance axis and the rows start at 2.
    for (int j = 2; j <= 11; ++j) {
        const double y = Hp - j * plotHeight / 10;
        for (int k = 5; k <= 105; ++k)
            canvas.PSet(k * plotWidth / 100, y);
    }
    for (int i = 2; i <= 21; ++i) {
        const double x = i * plotWidth / 20;
        for (int k = 5; k <= 55; ++k)
            canvas.PSet(x, Hp - k * plotHeight / 50);
    }

    const double span = static_cast<double>(run.PointTo) - from;
    const double sx = span > 0 ? plotWidth / span : 0.0; // a line of one distance: every point at x = mx
    // Taken before ymax changes unit, because the run's values stay in mW/m2. With ymax 50, a
    // value of 25 is drawn 500 + 100 * 25 = 3000 twips above the bottom.
    const double sy = plotHeight / ymax;
    const double step = run.PointStep;

    canvas.SetDrawWidth(3);
    int legend = 1;
    int sincePause = 0;
    for (int i = 0; i < run.SourceCount(); ++i) {
        if (!shown(i))
            continue;
        const Rgb colour = colourOf(i);
        double d = 0;
        // PointCount counts segments, so each source needs values up to index PointCount. Here d
        // is the distance from the line's start, not from zero: for a line from 10 to 60 with step
        // 5, the first segment runs from x = 454.5 to 1363.6.
        for (int k = 0; k < run.PointCount; ++k) {
            const double a = run.Value(k, i);
            const double b = run.Value(k + 1, i);
            // A zero at either end leaves a gap in the curve; d still advances, so later segments
            // keep their place.
            if (a * b != 0)
                canvas.Line(kMarginX + sx * d, Hp - (kMarginY + sy * a), kMarginX + sx * (d + step),
                            Hp - (kMarginY + sy * b), colour);
            d += step;
            // The count runs on across sources and includes skipped segments. Canvas and input are
            // held by reference over the callback, so changing them there would alter the rest of
            // the drawing.
            if (pause && ++sincePause == kLineChartSegmentsPerPause) {
                sincePause = 0;
                pause();
            }
        }
        canvas.SetFontBold(true);
        PrintAt(canvas, W, 200 + 350.0 * legend, run.Names.at(i));
        canvas.Line(W, 420 + 350.0 * legend, W + 2000, 420 + 350.0 * legend, colour);
        // Advances for ticked sources only, so the legend has no empty rows.
        ++legend;
    }
    canvas.SetDrawStyle(LineStyle::Dot);
    canvas.SetDrawWidth(1);

    PrintAt(canvas, 40, Hp - 450, QStringLiteral("0"));
    const double end = outcome.LineEndDistance;
    const QString distanceMask = end >= 100  ? QStringLiteral("#0")
                                 : end >= 10 ? QStringLiteral("#0.0")
                                             : QStringLiteral("0.00");
    for (int j = 2; j <= 20; j += 2) {
        // Label j belongs to grid column j + 1: from 0 to 50, j = 10 prints 25.0 centred on x =
        // 5000.
        const QString text = FormatMask(from + (end - from) * j / 20, distanceMask);
        PrintAt(canvas, kMarginX * (j + 1) - canvas.TextWidth(text) / 2, Hp - 450, text);
    }

    const QString subtitle = QStringLiteral("Equivalent plane-wave");
    // From here ymax serves the labels only: 5000 becomes 5 W/m2, 0.5 becomes 500 microW/m2, and
    // exactly 1000 or 1 stays in mW/m2.
    if (ymax > 1000) {
        ymax = ymax / 1000;
        PrintAt(canvas, 100, 200, QStringLiteral("power density [W/m2]"));
        canvas.SetFontBold(false);
        PrintAt(canvas, 100, 30, subtitle);
        outcome.ValueUnitSuffix = QStringLiteral(" [W/m2]");
    } else if (ymax < 1) {
        ymax = ymax * 1000;
        PrintAt(canvas, 100, 200, QStringLiteral("power density    W/m2]"));
        canvas.SetFontBold(false);
        PrintAt(canvas, 100, 30, subtitle);
        // The Symbol font shows the letter m as a Greek mu, which fills the gap left in the title
        // above. The font name is kept and put back, or the labels that follow would come out in
        // Symbol too.
        const QString fontName = canvas.Font().name;
        canvas.SetFontBold(true);
        canvas.SetFontName(QStringLiteral("Symbol"));
        PrintAt(canvas, 1330, 200, SymbolFontText(QStringLiteral("[m")));
        canvas.SetFontBold(false);
        canvas.SetFontName(fontName);
        outcome.ValueUnitSuffix = QStringLiteral(" [microW/m2]");
    } else {
        PrintAt(canvas, 100, 200, QStringLiteral("power density [mW/m2]"));
        canvas.SetFontBold(false);
        PrintAt(canvas, 100, 30, subtitle);
        outcome.ValueUnitSuffix = QStringLiteral(" [mW/m2]");
    }

    const QString valueMask = LabelMask(ymax);
    for (int j = 1; j <= 10; ++j) {
        const QString text = FormatMask(static_cast<double>(ymax) * j / 10, valueMask);
        const double h = canvas.TextHeight(text);
        PrintAt(canvas, 40, Hp - (kMarginY * (j + 1) - h / 2) - 200, text);
    }

    canvas.SetFontBold(true);
    const QString axisTitle = QStringLiteral("Distance [m]");
    PrintAt(canvas, W - canvas.TextWidth(axisTitle) - 200, Hp - 280, axisTitle);

    canvas.SetFontBold(false);
    canvas.SetForeColor(kBlack);
    PrintAt(canvas, 50, Hp - 250, QStringLiteral("Vorlanta"));
    canvas.SetFontItalic(false);
    return outcome;
}

} // namespace vorlanta
