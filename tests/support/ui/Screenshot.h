#pragma once

#include <QString>

class QWidget;

namespace vorlanta::test {

// Writes a picture of the window for a person to look at: to $VORLANTA_SCREENSHOT_DIR when that is set,
// else to the current folder (the build's tests folder under CTest). Fails the test when it cannot.
void SaveScreenshot(QWidget& window, const QString& fileName);

// The same for the whole screen the window is on, every window where it stands: for checking where a
// window opens.
void SaveScreenPicture(QWidget& window, const QString& fileName);

} // namespace vorlanta::test
