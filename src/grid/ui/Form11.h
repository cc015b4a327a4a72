#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include "platform/ui/HandlerGuard.h"
#include "program/ui/WindowServices.h"

class QLabel;
class QPushButton;
class QTimer;
class QWebEngineView;

namespace vorlanta::ui {

// The map window "Google Maps": shows the map page "gm.htm" of the grid's last map export, and copies
// the shown map to the clipboard ("Copy"). Without a map service key, in a program run as root with the
// web engine's sandbox on, or when the page finds no map interface after it loaded, it says that the map
// is not available in place of the map.
//
// WebBrowser1 holds the web view (made only when there is a key and the web engine can start) or the
// message.
// Copy grabs WebBrowser1 once Timer1 and then Timer2 have run (500 ms each), as the window's own picture.
class Form11 : public QWidget {
    Q_OBJECT
public:
    explicit Form11(const WindowServices& services);
    ~Form11() override;

    void Form_Load();      // loads the page (or shows why it cannot)
    void Command1_Click(); // "Copy"
    // The message shown in place of the map; "" while the map is shown.
    QString MapMessage() const;
    QWebEngineView* View() const { return view_; }

    // "Map not available: no map service key." and how to give one (VORLANTA_MAP_KEY).
    static QString NoKeyMessage();
    static QString UnreachableMessage(); // "Map not available: the map service cannot be reached."
    // "Map not available: the map cannot be shown when the program runs as root."
    static QString RootMessage();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowMessage(const QString& text);
    void Timer1_Timer();
    void Timer2_Timer();

    WindowServices services_;
    HandlerGuard guard_;
    QWidget* WebBrowser1 = nullptr;
    QWebEngineView* view_ = nullptr;
    QLabel* message_ = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    QImage captured_;
};

// True when making a web view would end the process: it runs as root and the web engine's sandbox is on
// (neither QTWEBENGINE_DISABLE_SANDBOX set, whatever its value, nor --no-sandbox among the switches in
// QTWEBENGINE_CHROMIUM_FLAGS).
bool WebEngineEndsTheProcess(bool runsAsRoot, bool sandboxSwitchSet, const QString& chromiumFlags);

// Shows the map window with the page just written: a new one, or the open one loading it again.
Form11& OpenMapWindow(const WindowServices& services);

} // namespace vorlanta::ui
