#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace vorlanta {

struct AppState;

namespace ui {

// The about box. It serves twice: as the splash that the start shows over the main window and that closes
// itself after its interval, and as the about box of the main window's "About" item, which stays until the
// user closes it. The box deletes itself when it closes (hold it in a QPointer or a WindowRegistry); showing
// "About" while the splash is up keeps the same window.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(AppState& state, QWidget* parent = nullptr);

    // Shows the box modeless above its parent with "Waiting . . ." and starts Timer1 with the interval
    // (ms); the box closes itself when the timer ticks.
    void showAsSplash(int intervalMs = 5000);
    // Shows (or raises) the box as the about box: Timer1 stops, "Waiting . . ." is hidden.
    void showAsAbout();

    QTimer* timer() const { return Timer1; }

private:
    void Form_Load();
    void Timer1_Timer();

    AppState& state_;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace ui
} // namespace vorlanta
