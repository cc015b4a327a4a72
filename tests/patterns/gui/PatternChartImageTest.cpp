#include <gtest/gtest.h>

#include <QDir>
#include <array>
#include <cmath>

#include "patterns/PatternChart.h"
#include "platform/gui/PainterCanvas.h"

namespace vorlanta {
namespace {

QString screenshotPath(const QString& fileName) {
    const QString folder = qEnvironmentVariable("VORLANTA_SCREENSHOT_DIR", QDir::currentPath());
    QDir().mkpath(folder);
    return QDir(folder).absoluteFilePath(fileName);
}

// The pattern window's two charts of a directional antenna painted as the window lays them out (a 2h
// square, y up): the polar horizontal cut above, the cartesian vertical cut below.
TEST(PatternChartImage, PolarAndCartesianChartsOfOnePattern) {
    std::array<float, 361> angles{};
    std::array<float, 361> horizontal{};
    std::array<float, 361> vertical{};
    for (int i = 0; i <= 360; ++i) {
        const double a = i * 3.14159265358979 / 180;
        angles[i] = static_cast<float>(i);
        horizontal[i] = static_cast<float>(0.55 + 0.45 * std::cos(a));
        vertical[i] =
            static_cast<float>(std::pow(std::fabs(std::cos(3 * a)), 2) * (std::cos(a) > 0 ? 1 : 0.3));
    }
    const int pixels = 600;
    const double h = pixels * 15 / 2.0; // twips: 15 a pixel at 96 DPI
    const int H = static_cast<int>(h);
    const QImage image = PaintedImage(pixels, pixels, [&](Canvas& canvas) {
        canvas.SetScale(0, 2 * h, 2 * h, 0);
        canvas.SetFontName(QStringLiteral("Arial"));
        DrawPatternGrid(canvas, QStringLiteral("B"), H, H, 0, H / 2, PatternChartLevels{});
        DrawPatternGrid(canvas, QStringLiteral("P"), H, 2 * H, 0, 0, PatternChartLevels{});
        canvas.SetDrawWidth(3);
        DrawPatternCurve(canvas, angles, horizontal, QStringLiteral("B"), 361, H, H, 0, H);
        DrawPatternCurve(canvas, angles, vertical, QStringLiteral("P"), 180, H, 2 * H, 0, 0);
    });
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(screenshotPath(QStringLiteral("PatternChart-polar-and-cartesian.png"))));
    // The polar curve's value 1 straight up touches the outer ring: (h/2, 1.5 h + R) in user units, that is
    // pixel x = 150, y = (2h - 1.5h - R) / 15 with R = h/2 - 250.
    const double R = h / 2 - 250;
    const int x = 150;
    const int y = static_cast<int>(std::lround((2 * h - 1.5 * h - R) / 15));
    EXPECT_EQ(image.pixel(x, y + 1), qRgb(255, 0, 0));
}

} // namespace
} // namespace vorlanta
