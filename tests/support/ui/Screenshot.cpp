/*
 * Saves PNG pictures of a window or its screen, creating the target folder when needed and
 * printing the path. A failed ASSERT returns from the helper only, so the calling test goes on
 * unless it checks for the failure.
 */
#include "support/ui/Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <iostream>

namespace vorlanta::test {

void SaveScreenshot(QWidget& window, const QString& fileName) {
    const QString folder = qEnvironmentVariable("VORLANTA_SCREENSHOT_DIR", QDir::currentPath());
    QDir().mkpath(folder);
    const QString path = QDir(folder).absoluteFilePath(fileName);
    // Renders the widget itself, so other windows in front of it do not appear.
    const QPixmap picture = window.grab();
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    std::cout << "Screenshot: " << path.toStdString() << std::endl;
}

void SaveScreenPicture(QWidget& window, const QString& fileName) {
    const QString folder = qEnvironmentVariable("VORLANTA_SCREENSHOT_DIR", QDir::currentPath());
    QDir().mkpath(folder);
    const QString path = QDir(folder).absoluteFilePath(fileName);
    QScreen* screen = window.screen();
    ASSERT_TRUE(screen);
    // Window id 0 stands for the whole screen.
    const QPixmap picture = screen->grabWindow(0);
    ASSERT_FALSE(picture.isNull());
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    std::cout << "Screenshot: " << path.toStdString() << std::endl;
}

} // namespace vorlanta::test
