/*
 * Draws a finished exposure run on a Canvas in two forms and writes the same run as CSV text. Both
 * views clear the canvas, fill a Frame with margins and axis maxima, and use it to turn metres and
 * percent into canvas coordinates. The sources view replays the segments stored in the run, while
 * the memory view rebuilds the total curve from its points, where 0 means a gap, and adds the
 * checked curves of CurveMemory. The helpers for grid and labels count in whole margins, so they
 * fit only a Frame with L = W / 22 and T = H / 12.
 */
#include "totalexp/TotalExposureChart.h"

#include <algorithm>
#include <cmath>

#include "line/LineCsv.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

const Rgb kBlack{0, 0, 0};
const Rgb kDarkGrey{128, 128, 128};

// The frame, grid and texts both views share; H is the height the plot is laid out in.
struct Frame {
    double W = 0; // W' = picture width - 1350: the plot and its margins, the legend right of it
    double H = 0;
    double L = 0; // left and right margin
    double T = 0; // top and bottom margin
    double xMax = 1;
    double yMax = 1;
    // xMax must not be 0. With W = 11000, L = 500 and xMax = 300, a distance of 150 gives 500 +
    // 150 * 10000 / 300 = 5500.
    double X(double d) const { return L + d * (W - 2 * L) / xMax; }
    // Canvas y grows downwards, so 0 gives H - T and yMax gives T; a larger value lands above the
    // plot, as nothing is clipped here.
    double Y(double v) const { return H - T - v * (H - 2 * T) / yMax; }
};

void DrawFrame(Canvas& canvas, const Frame& f) {
    canvas.SetDrawWidth(1);
    canvas.SetDrawStyle(LineStyle::Solid);
    canvas.Line(f.L, f.H - f.T, f.W - f.L, f.H - f.T, kDarkGrey);
    canvas.Line(f.L, f.T, f.L, f.H - f.T, kDarkGrey);
    // Dotted horizontal lines: (H - 2T) / 10 equals T, so i = 2 is the first division above the x
    // axis and i = 11 the top edge.
    for (int i = 2; i <= 11; ++i)
        for (int j = 5; j <= 105; ++j)
            canvas.PSet(j * (f.W - 2 * f.L) / 100, f.H - i * (f.H - 2 * f.T) / 10, kBlack);
    // Dotted vertical lines: (W - 2L) / 20 equals L, so i = 2 is one division right of the y axis
    // and i = 21 the right edge.
    for (int i = 2; i <= 21; ++i)
        for (int j = 5; j <= 55; ++j)
            canvas.PSet(i * (f.W - 2 * f.L) / 20, f.H - j * (f.H - 2 * f.T) / 50, kBlack);
}

void DrawLabels(Canvas& canvas, const Frame& f, int wariant) {
    canvas.SetFontBold(false);
    canvas.SetForeColor(kBlack);
    PrintAt(canvas, 40, f.H - 450, QStringLiteral("0"));
    const QString xMask = AxisLabelMask(f.xMax);
    for (int i = 2; i <= 20; i += 2) {
        const QString t = FormatMask(f.xMax * i / 20, xMask);
        // L * (i + 1) is the place where Frame::X puts xMax * i / 20, so the label is centred
        // under its grid line.
        PrintAt(canvas, f.L * (i + 1) - canvas.TextWidth(t) / 2, f.H - 450, t);
    }
    PrintAt(canvas, 100, 150, TotalExposureTitle(wariant));
    const QString yMask = AxisLabelMask(f.yMax);
    for (int i = 1; i <= 10; ++i) {
        const QString t = FormatMask(f.yMax * i / 10, yMask);
        PrintAt(canvas, 40, f.H - f.T * (i + 1) + canvas.TextHeight(t) / 2 - 200, t);
    }
}

// The lines fall inside the plot only if yMax is at least 100, which is why both views raise their
// maximum first. The caller's width and style are put back because the canvas keeps them between
// calls.
void DrawLimitPair(Canvas& canvas, const Frame& f) {
    const int width = canvas.DrawWidth();
    const LineStyle style = canvas.DrawStyle();
    canvas.SetDrawWidth(1);
    canvas.SetDrawStyle(LineStyle::Dash);
    const double y100 = f.Y(100);
    canvas.Line(f.L, y100, f.W - f.L, y100, kBlack);
    canvas.Line(f.L, y100 + 10, f.W - f.L, y100 + 10, kBlack);
    canvas.SetDrawWidth(width);
    canvas.SetDrawStyle(style);
}

void PrintProductName(Canvas& canvas, double pictureHeight) {
    canvas.SetFontBold(false);
    canvas.SetForeColor(kBlack);
    PrintAt(canvas, 50, pictureHeight - 250, QStringLiteral("Vorlanta"));
}

} // namespace

QString TotalExposureTitle(int wariant) {
    return wariant == 1 ? QStringLiteral("Simultaneous exposure - Public [%]")
                        : QStringLiteral("Simultaneous exposure - Occupational [%]");
}

QString TotalExposureCaption(const QString& mainCaption) {
    const QString product = QStringLiteral("Vorlanta");
    if (!mainCaption.startsWith(product))
        return mainCaption;
    return QStringLiteral("Total exposure") + mainCaption.mid(product.size());
}

QString AxisLabelMask(double maximum) {
    QString mask = QStringLiteral("0.00");
    // The later test wins: 250 passes both and ends with "#0". The mask comes from the maximum
    // alone, so the labels of one axis share their number of decimals.
    if (maximum >= 10)
        mask = QStringLiteral("#0.0");
    if (maximum >= 100)
        mask = QStringLiteral("#0");
    return mask;
}

double ChartPictureHeight(double pictureWidth) {
    // The ratio makes the grid divisions square: a width of 12350 leaves W = 11000 and gives a
    // height of 6000, so both margins are 500.
    return (pictureWidth - 1350) / 22 * 12;
}

void DrawSourcesView(Canvas& canvas, const TotalExposureResult& run, const TotalExposurePalette& palette,
                     bool showSources, bool compareWithLimit) {
    Frame f;
    f.W = canvas.ScaleWidth() - 1350;
    f.H = canvas.ScaleHeight();
    f.T = f.H / 12;
    f.L = f.W / 22;
    f.xMax = run.CurveXMax;
    // The limit only raises the axis: a maximum of 20 becomes 100, while 300 stays 300.
    f.yMax = compareWithLimit ? std::max(run.CurveYMax, 100.0) : run.CurveYMax;
    canvas.Cls();
    DrawFrame(canvas, f);
    canvas.SetFontBold(false);
    canvas.SetForeColor(kBlack);
    PrintAt(canvas, f.W - 300, 450, QStringLiteral("Total exposure"));
    canvas.SetDrawWidth(3);
    canvas.Line(f.W, 700, f.W + 1500, 700, kBlack);
    PrintProductName(canvas, f.H);
    DrawLabels(canvas, f, run.Wariant);
    canvas.SetFontBold(true);
    const QString distance = QStringLiteral("Distance [m]");
    PrintAt(canvas, f.W - canvas.TextWidth(distance) - 200, f.H - 280, distance);
    canvas.SetFontBold(false);
    canvas.SetDrawWidth(3);
    const auto colour = [&](int k) {
        return k >= 0 && k < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(k)] : kBlack;
    };
    // The run appends the segments of the total curve (source 0) after those of the sources, so
    // drawing in stored order puts the total on top.
    for (const SourceSegment& s : run.SourceSegments) {
        if (s == SourceSegment{})
            continue; // a pair of the total curve that is not drawn
        if (!showSources && s.source != 0)
            continue;
        canvas.Line(f.X(s.x1), f.Y(s.y1), f.X(s.x2), f.Y(s.y2), showSources ? colour(s.source) : kBlack);
    }
    if (showSources) {
        for (int k = 1; k <= run.SourceCount(); ++k) {
            // The row position depends on k, so a skipped source leaves its row empty instead of
            // moving the later ones up.
            if (!run.SourceHasRows[static_cast<std::size_t>(k - 1)])
                continue;
            canvas.SetForeColor(kBlack);
            PrintAt(canvas, f.W - 300, 450 + 500.0 * k, run.SourceNames[k - 1]);
            canvas.Line(f.W, 700 + 500.0 * k, f.W + 1500, 700 + 500.0 * k, colour(k));
        }
    }
    if (compareWithLimit)
        DrawLimitPair(canvas, f);
}

MemoryViewLayout MemoryLayoutFor(double pictureWidth, int checkedCount, int itemCount) {
    MemoryViewLayout layout;
    const double W = pictureWidth - 1350;
    const double H = W * 12 / 22;
    // The current curve takes an entry as well, and the added 2 rounds the division up: 2 checked
    // curves make 3 entries in 1 row, 3 make 4 entries in 2 rows.
    layout.legendRows = checkedCount == 0 ? 0 : (checkedCount + 1 + 2) / 3;
    layout.listTop = H + 200 + 310.0 * layout.legendRows;
    layout.listHeight = itemCount * 310.0 + 200;
    layout.pictureHeight = (pictureWidth - 1400) * 12 / 22 + 300.0 * layout.legendRows;
    return layout;
}

double DrawMemoryView(Canvas& canvas, const TotalExposureResult& run, const CurveMemory& memory,
                      const std::vector<bool>& checked, const TotalExposurePalette& palette,
                      bool compareWithLimit) {
    const auto isChecked = [&](int i) {
        // A list shorter than the memory counts as unchecked for the curves past its end.
        return i - 1 < static_cast<int>(checked.size()) && checked[static_cast<std::size_t>(i - 1)];
    };
    const auto colour = [&](int i) {
        return i < static_cast<int>(palette.size()) ? palette[static_cast<std::size_t>(i)] : kBlack;
    };
    // Memorised curves may come from runs with higher values, so the maximum is gathered over the
    // checked ones before the frame is set.
    double y = run.CurveYMax;
    if (compareWithLimit)
        y = std::max(y, 100.0);
    int checkedCount = 0;
    for (int i = 1; i <= memory.TotalMemoryCount(); ++i) {
        if (!isChecked(i))
            continue;
        ++checkedCount;
        y = std::max(y, static_cast<double>(memory.Curve(i).YMax));
    }
    Frame f;
    const double PW = canvas.ScaleWidth();
    f.W = PW - 1350;
    // The height follows from the width, not from the canvas, whose lower part holds the legend.
    f.H = f.W * 12 / 22;
    f.T = f.H / 12;
    f.L = f.W / 22;
    f.xMax = run.CurveXMax;
    f.yMax = NiceAxisMaximum(y);
    canvas.Cls();
    DrawFrame(canvas, f);
    canvas.SetDrawWidth(3);
    for (int k = 1; k <= run.CurvePointLast; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // A 0 at either end breaks the line, which keeps invalid points from being joined to their
        // neighbours.
        if (run.CurveY[i - 1] != 0 && run.CurveY[i] != 0)
            canvas.Line(f.X(run.CurveX[i - 1]), f.Y(run.CurveY[i - 1]), f.X(run.CurveX[i]),
                        f.Y(run.CurveY[i]), kBlack);
    }
    for (int c = 1; c <= memory.TotalMemoryCount(); ++c) {
        if (!isChecked(c))
            continue;
        const MemorisedCurve& curve = memory.Curve(c);
        for (std::size_t k = 1; k < curve.X.size(); ++k) {
            // A segment ending past xMax is dropped whole, not cut at the edge, so a longer curve
            // may stop short of it. Y is read with the indices of X and must be as long.
            if (curve.Y[k - 1] != 0 && curve.Y[k] != 0 && curve.X[k] <= f.xMax)
                canvas.Line(f.X(curve.X[k - 1]), f.Y(curve.Y[k - 1]), f.X(curve.X[k]), f.Y(curve.Y[k]),
                            colour(c));
        }
    }
    if (compareWithLimit)
        DrawLimitPair(canvas, f);
    DrawLabels(canvas, f, run.Wariant);
    canvas.SetFontBold(true);
    const QString distance = QStringLiteral("Distance [m]");
    PrintAt(canvas, f.W - canvas.TextWidth(distance) + 1000, f.H - 450, distance);
    canvas.SetFontBold(false);

    const MemoryViewLayout layout = MemoryLayoutFor(PW, checkedCount, memory.TotalMemoryCount());
    const double B = layout.pictureHeight - 300.0 * layout.legendRows;
    if (layout.legendRows > 0) {
        int e = 0;
        const auto entry = [&](const QString& label, Rgb lineColour) {
            // Entries fill rows of three from the left: entry 4 has e % 3 = 1 and e / 3 = 1, so it
            // starts at 4000 in the second row.
            const double x0 = 500 + 3500.0 * (e % 3);
            const double r = 310.0 * (e / 3);
            canvas.SetDrawWidth(2);
            canvas.Line(x0, B - 100 + r, x0 + 450, B - 100 + r, lineColour);
            canvas.SetForeColor(lineColour);
            PrintAt(canvas, x0 + 550, B - 200 + r, label);
            ++e;
        };
        entry(run.CurveLabel, kBlack);
        for (int c = 1; c <= memory.TotalMemoryCount(); ++c)
            if (isChecked(c))
                entry(memory.Curve(c).Label, colour(c));
    }
    PrintProductName(canvas, layout.pictureHeight);
    canvas.SetDrawWidth(1);
    return f.yMax;
}

QString TotalExposureCsvText(const TotalExposureResult& run, bool showSources, QChar separator) {
    QString text = QStringLiteral("Distance X [m]") + separator + QStringLiteral("Total exposure [%]");
    if (showSources)
        for (const QString& name : run.SourceNames)
            text += separator + name + QStringLiteral(" [%]");
    text += QStringLiteral("\r\n");
    // CurvePointLast is an index, hence the inclusive bound; at -1 only the heading line is
    // written.
    for (int k = 0; k <= run.CurvePointLast; ++k) {
        const auto i = static_cast<std::size_t>(k);
        text += CsvNumber(run.CurveX[i]) + separator;
        if (run.CurvePointValid[i])
            text += CsvNumber(run.CurveY[i]);
        if (showSources) {
            for (int s = 0; s < run.SourceCount(); ++s) {
                // The separator comes before the test so that an empty quotient keeps its column.
                // A quotient may stand beside an empty total, when another source made the point
                // invalid.
                text += separator;
                const float q = run.TotalSourceQuotients(k, s);
                if (q != 0)
                    text += CsvNumber(q);
            }
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

} // namespace vorlanta
