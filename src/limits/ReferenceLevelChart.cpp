#include "limits/ReferenceLevelChart.h"

#include <cmath>

#include "calc/ReferenceLevels.h"

namespace vorlanta {

namespace {

constexpr Rgb kGridColour{170, 170, 170};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kPublicColour{255, 0, 0};

// y of a field level E (V/m) on a picture of height H with dy twips per decade.
double FieldY(double heightTwips, float dy, float level) {
    return (heightTwips - 500.0) - static_cast<double>(dy) * Log10(level);
}

// Segments 10 twips wide from 9 kHz to 300 GHz; a frequency without a positive level breaks the curve.
void DrawCurve(Canvas& canvas, double widthTwips, double heightTwips, float dx, float dy,
               const FieldLimitFunction& limit, Rgb colour) {
    const auto usable = [](float level) { return std::isfinite(level) && level > 0.0f; };
    const auto inRange = [](double fMHz) { return fMHz >= 0.009 && fMHz <= 300000.0; };
    double previousX = 500.0;
    const double last = widthTwips - 1000.0;
    for (double x = 510.0; x <= last; x += 10.0) {
        const double f1 = ChartFrequency(previousX, dx);
        const double f2 = ChartFrequency(x, dx);
        const auto e1 = static_cast<float>(limit(f1));
        const auto e2 = static_cast<float>(limit(f2));
        if (usable(e1) && usable(e2) && inRange(f1) && inRange(f2))
            canvas.Line(previousX, FieldY(heightTwips, dy, e1), x, FieldY(heightTwips, dy, e2), colour);
        previousX = x;
    }
}

} // namespace

double Log10(double x) {
    return std::log(x) / std::log(10.0);
}

double ChartFrequency(double x, float dx) {
    return std::pow(10.0, (x - 500.0) / static_cast<double>(dx) - 3.0);
}

void RysLimity(Canvas& canvas, double widthTwips, double heightTwips, const FieldLimitFunction& occupational,
               const FieldLimitFunction& publicLimit) {
    const double W = widthTwips;
    const double H = heightTwips;
    canvas.SetForeColor(kBlack);
    canvas.Cls();
    // The scales are single precision: where a band edge falls between two 10-twip steps depends on it.
    const auto dx = static_cast<float>((W - 1000.0) / 9.0);
    const auto dy = static_cast<float>((H - 1000.0) / 3.0);
    canvas.SetDrawWidth(1);

    // Decade labels 10^4 .. 10^12 Hz, the exponent raised; the first decade line (1 kHz) has none.
    for (int i = 1; i <= 9; ++i) {
        PrintAt(canvas, 400.0 + i * static_cast<double>(dx), H - 350.0, QStringLiteral("10"));
        PrintAt(canvas, 550.0 + i * static_cast<double>(dx), H - 500.0, QString::number(i + 3));
    }
    // Lines at 1, 2, ..., 10 times each decade, both ways.
    for (int k = 0; k <= 8; ++k) {
        for (int i = 1; i <= 10; ++i) {
            const double x = 500.0 + dx * (k + 1 + Log10(i / 10.0));
            canvas.Line(x, 500.0, x, H - 500.0, kGridColour);
        }
    }
    for (int k = 0; k <= 2; ++k) {
        for (int i = 1; i <= 10; ++i) {
            const double y = H - (500.0 + static_cast<double>(dy) * k + dy * (1 + Log10(i / 10.0)));
            canvas.Line(500.0, y, 500.0 + 9.0 * dx, y, kGridColour);
        }
    }
    // Field labels 1 .. 1000 V/m, each ending one digit's width left of x = 450.
    canvas.SetForeColor(kBlack);
    for (int i = 0; i <= 3; ++i) {
        const QString label = QString::number(static_cast<int>(std::pow(10, i)));
        const QString next = QString::number(static_cast<int>(std::pow(10, i + 1)));
        PrintAt(canvas, 450.0 - canvas.TextWidth(next), (H - 500.0 - static_cast<double>(dy) * i) - 80.0,
                label);
    }
    PrintAt(canvas, 50.0, 50.0, QStringLiteral("E [V/m]"));
    PrintAt(canvas, W - 450.0, H - 1000.0, QStringLiteral("f [Hz]"));

    canvas.SetDrawWidth(3);
    DrawCurve(canvas, W, H, dx, dy, occupational, kBlack);
    DrawCurve(canvas, W, H, dx, dy, publicLimit, kPublicColour);

    canvas.SetFontBold(true);
    const QString publicTitle = QStringLiteral("Public exposure limits");
    canvas.SetForeColor(kPublicColour);
    PrintAt(canvas, W / 2.0 - canvas.TextWidth(publicTitle) / 2.0, 250.0, publicTitle);
    const QString occupationalTitle = QStringLiteral("Occupational exposure limits");
    canvas.SetForeColor(kBlack);
    PrintAt(canvas, W / 2.0 - canvas.TextWidth(occupationalTitle) / 2.0, 50.0, occupationalTitle);
    canvas.SetFontBold(false);

    canvas.SetForeColor(kBlack);
    PrintAt(canvas, 50.0, H - 250.0, QStringLiteral("Vorlanta"));
    canvas.SetDrawWidth(1);
}

void RysLimity(Canvas& canvas, double widthTwips, double heightTwips, const LimitsInForce& limits) {
    RysLimity(
        canvas, widthTwips, heightTwips, [&](double f) { return OccupationalFieldLimit(limits, f); },
        [&](double f) { return PublicFieldLimit(limits, f); });
}

} // namespace vorlanta
