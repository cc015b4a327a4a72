/*
 * Draws through a widget's canvas and reads single pixels back from a grab of the widget, from its
 * stored image or from the clipboard, to check that a picture survives repainting, hiding,
 * resizing and copying. Canvas coordinates are in twips, 15 to the pixel at the sizes used here,
 * while the colour checks are in pixels. The fixture shows its widget and waits until it is
 * exposed; the test of drawing before showing builds its own window instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QTest>
#include <iostream>

#include "platform/CanvasTestDrawing.h"
#include "platform/ui/CanvasWidget.h"

namespace vorlanta::ui {
namespace {

// Pictures for a person to look at: written to $VORLANTA_SCREENSHOT_DIR when set, else to the current
// folder (the build's tests folder under CTest).
QString screenshotPath(const QString& fileName) {
    const QString folder = qEnvironmentVariable("VORLANTA_SCREENSHOT_DIR", QDir::currentPath());
    // Saving an image creates no folders, so a missing one has to be made first. For an existing
    // folder this does nothing.
    QDir().mkpath(folder);
    return QDir(folder).absoluteFilePath(fileName);
}

// Gives the colour as #rrggbb text, so a failed comparison prints readable values.
std::string name(QColor colour) {
    return colour.name().toStdString();
}

class CanvasWidgetTest : public ::testing::Test {
protected:
    CanvasWidgetTest() {
        widget.setObjectName(QStringLiteral("Picture1"));
        widget.resize(200, 100); // 3000 x 1500 twips
        widget.show();
        // EXPECT rather than ASSERT, because a constructor cannot use the returning form.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&widget));
    }
    CanvasWidget widget;
};

TEST_F(CanvasWidgetTest, ShowsWhatWasDrawnAndKeepsItOnRepaint) {
    EXPECT_DOUBLE_EQ(widget.canvas().ScaleWidth(), 3000);
    EXPECT_DOUBLE_EQ(widget.canvas().ScaleHeight(), 1500);
    test::DrawSmallPicture(widget.canvas());
    // Nothing is drawn on the canvas between here and the grab, so the pixels have to come from
    // what the widget kept.
    widget.repaint();
    const QImage shown = widget.grab().toImage();
    EXPECT_EQ(name(shown.pixelColor(90, 10)), "#ff0000") << "the red line's end";
    EXPECT_EQ(name(shown.pixelColor(125, 25)), "#00ff00") << "inside the filled box";
    EXPECT_EQ(name(shown.pixelColor(195, 70)), "#ff00ff") << "the circle's edge";
    EXPECT_EQ(name(shown.pixelColor(175, 70)), "#ffffff");

    widget.hide(); // covered and shown again: drawn from the store, not lost
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    EXPECT_EQ(widget.grab().toImage().pixelColor(125, 25), QColor(0, 255, 0));

    const QString path = screenshotPath(QStringLiteral("CanvasWidget-small-drawing.png"));
    ASSERT_TRUE(widget.grab().save(path, "PNG")) << path.toStdString();
    std::cout << "Screenshot: " << path.toStdString() << std::endl;
}

TEST_F(CanvasWidgetTest, ResizeKeepsTheDrawingAtTheTopLeft) {
    test::DrawSmallPicture(widget.canvas());
    // Set before the resize, which fills the added area with it. The drawing already there must
    // stay, as the green box shows below.
    widget.canvas().SetBackColor(Rgb{255, 255, 192});
    widget.resize(300, 60);
    QApplication::processEvents();
    const QImage& store = widget.image();
    // The store is measured in device pixels, so the widget's size is multiplied by the screen's
    // ratio.
    EXPECT_EQ(store.size(), QSize(300, 60) * widget.devicePixelRatioF());
    EXPECT_DOUBLE_EQ(widget.canvas().ScaleWidth(), 4500) << "a twips scale follows the size";
    EXPECT_DOUBLE_EQ(widget.canvas().ScaleHeight(), 900);
    EXPECT_EQ(name(store.pixelColor(125, 25)), "#00ff00") << "the box stays where it was";
    EXPECT_EQ(name(store.pixelColor(250, 30)), "#ffffc0") << "new area in the back colour";
    EXPECT_EQ(name(store.pixelColor(20, 10)), "#ff0000");

    // 450 twips is pixel row 30 and 4500 twips is 300 pixels, so column 299 is the last one the
    // line can reach.
    widget.canvas().Line(0, 450, 4500, 450, Rgb{0, 0, 255}); // drawing goes on across the new width
    EXPECT_EQ(name(widget.image().pixelColor(299, 30)), "#0000ff");
    // Clearing removes the box too, and its place takes the current back colour instead of white.
    widget.canvas().Cls();
    EXPECT_EQ(name(widget.image().pixelColor(125, 25)), "#ffffc0");
}

// A window draws its picture while it builds itself, before it is shown; the whole drawing must stay.
TEST(CanvasWidgetHidden, DrawingBeforeTheWidgetIsShownKeepsTheWholePicture) {
    QWidget window;
    auto* picture = new CanvasWidget(&window);
    picture->setGeometry(0, 0, 200, 100); // hidden: no resize event yet
    test::DrawSmallPicture(picture->canvas());
    // The scale must already follow the new geometry, 200 pixels times 15, although no resize
    // event has arrived.
    EXPECT_DOUBLE_EQ(picture->canvas().ScaleWidth(), 3000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(name(picture->image().pixelColor(195, 70)), "#ff00ff")
        << "the circle's edge, far from the corner";
    EXPECT_EQ(name(picture->image().pixelColor(125, 25)), "#00ff00");
}

TEST_F(CanvasWidgetTest, CopyPutsTheDrawingOnTheClipboard) {
    test::DrawSmallPicture(widget.canvas());
    // Puts a text there first, so that finding none after the copy proves it was replaced.
    QApplication::clipboard()->setText(QStringLiteral("something else"));
    widget.CopyToClipboard();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty()) << "the clipboard was emptied first";
    // Image equality also compares the pixel format, so both sides are brought to the same one.
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32),
              widget.image().convertToFormat(QImage::Format_RGB32));

    // Drawing on after the copy leaves the copy as it was.
    widget.canvas().FilledBox(0, 0, 3000, 1500, Rgb{0, 0, 0});
    EXPECT_EQ(name(QApplication::clipboard()->image().pixelColor(125, 25)), "#00ff00");
    EXPECT_EQ(name(widget.image().pixelColor(125, 25)), "#000000");
}

} // namespace
} // namespace vorlanta::ui
