#include <gtest/gtest.h>

#include <QDir>
#include <functional>
#include <iostream>

#include "app/Emblems.h"
#include "platform/gui/PainterCanvas.h"

namespace vorlanta {
namespace {

// Pictures for a person to look at: written to $VORLANTA_SCREENSHOT_DIR when set, else to the current
// folder (the build's tests folder under CTest).
QString screenshotPath(const QString& fileName) {
    const QString folder = qEnvironmentVariable("VORLANTA_SCREENSHOT_DIR", QDir::currentPath());
    QDir().mkpath(folder);
    return QDir(folder).absoluteFilePath(fileName);
}

bool contains(const QImage& image, Rgb colour) {
    const QRgb wanted = qRgb(colour.red, colour.green, colour.blue);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == wanted)
                return true;
    return false;
}

// Each of the program's pictures painted at the sizes the windows show it, plain and smoothed.
TEST(EmblemImages, PaintedAtTheirSizes) {
    struct Case {
        const char* file;
        int width, height;
        std::function<void(Canvas&, double, double)> draw;
        Rgb mustShow; // a colour that makes the picture what it is
    };
    const auto icon = [](Canvas& c, double w, double) { DrawAboutIcon(c, w); };
    const Case cases[] = {
        {"Emblem-site-360x270", 360, 270, DrawSiteEmblem, {220, 40, 40}}, // the beacon
        {"Emblem-site-64x48", 64, 48, DrawSiteEmblem, {70, 78, 92}},      // the steel
        {"Emblem-site-120x77", 120, 77, DrawSiteEmblem, {70, 78, 92}},
        {"Emblem-about-icon-48", 48, 48, icon, {0, 0, 250}}, // the waves
        {"Emblem-about-curve-120x30", 120, 30, DrawAboutCurve, {250, 0, 250}},
        {"Emblem-about-scale-216x10", 216, 10, DrawAboutScale, {250, 0, 0}}, // the red end
    };
    for (const Case& c : cases) {
        for (const bool smooth : {false, true}) {
            const QImage image = PaintedImage(
                c.width, c.height, [&](Canvas& canvas) { c.draw(canvas, c.width, c.height); }, smooth);
            if (!smooth) {
                EXPECT_TRUE(contains(image, c.mustShow)) << c.file;
            }
            const QString path =
                screenshotPath(QString::fromLatin1(c.file) +
                               (smooth ? QStringLiteral("-smooth.png") : QStringLiteral(".png")));
            ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
            std::cout << "Picture: " << path.toStdString() << std::endl;
        }
    }
}

} // namespace
} // namespace vorlanta
