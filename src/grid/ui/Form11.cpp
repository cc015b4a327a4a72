/*
 * Shows an exported map page in a window of its own and copies what the window shows.
 * OpenMapWindow gets the window and calls Form_Load, which either puts a message in the label or
 * points a web view, made on first need, at Temp/gm.htm under the working directory. That page
 * must be on disk before the window is opened. Copy passes through two single-shot timers: the
 * first takes the picture into captured_, the second hands it to the clipboard.
 */
#include "grid/ui/Form11.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTimer>
#include <QUrl>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <unistd.h>

#include "platform/ui/Controls.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "program/StartUp.h"

namespace vorlanta::ui {

namespace {
const QString kWindowName = QStringLiteral("Form11");
}

QString Form11::NoKeyMessage() {
    return QStringLiteral(
        "Map not available: no map service key.\nTo show the map, set the environment variable "
        "VORLANTA_MAP_KEY to your key for the map service and start the program again.");
}

QString Form11::RootMessage() {
    return QStringLiteral("Map not available: the map cannot be shown when the program runs as root.");
}

bool WebEngineEndsTheProcess(bool runsAsRoot, bool sandboxSwitchSet, const QString& chromiumFlags) {
    if (!runsAsRoot || sandboxSwitchSet)
        return false;
    // The browser reads its switches with one or two leading dashes, and a value after "=" still turns
    // the switch on.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // For "-no-sandbox=0 --mute-audio" the first word loses its one dash and everything from "=",
    // which leaves "no-sandbox": the answer is false although the value is 0. A bare "no-sandbox"
    // without a dash does not count.
    for (QString word : chromiumFlags.split(blanks, Qt::SkipEmptyParts)) {
        if (!word.startsWith(QLatin1Char('-')))
            continue;
        word.remove(0, word.startsWith(QLatin1String("--")) ? 2 : 1);
        if (word.section(QLatin1Char('='), 0, 0) == QLatin1String("no-sandbox"))
            return false;
    }
    return true;
}

QString Form11::UnreachableMessage() {
    return QStringLiteral("Map not available: the map service cannot be reached.");
}

Form11::Form11(const WindowServices& services)
    : QWidget(&services.Main.Widget(), Qt::Window), services_(services),
      guard_(services.Dialogs, this, ProgramTitle(services.State.Calculation.NationalVariant)) {
    setObjectName(kWindowName);
    setAttribute(Qt::WA_WindowPropagation); // the main window's font
    setFont(services.Main.Widget().font());
    setWindowTitle(QStringLiteral("Google Maps"));
    setAttribute(Qt::WA_DeleteOnClose);
    WebBrowser1 = Make<QWidget>(this, QStringLiteral("WebBrowser1"), {0, 0, 14655, 8105});
    // Made before any web view, so a view made later lies above it; ShowMessage therefore hides
    // the view first.
    message_ = Make<QLabel>(WebBrowser1, QStringLiteral("MapMessage"));
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(true);
    message_->hide();
    Command1 =
        Make<QPushButton>(this, QStringLiteral("Command1"), {120, 4200, 975, 300}, QStringLiteral("Copy"));
    QFont bold = font();
    bold.setBold(true);
    Command1->setFont(bold);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Single shot: one click gives one picture, not a new one every 500 ms.
    Timer1->setSingleShot(true);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    connect(Command1, &QPushButton::clicked, this, guard_.slot([this] { Command1_Click(); }));
    connect(Timer1, &QTimer::timeout, this, guard_.slot([this] { Timer1_Timer(); }));
    connect(Timer2, &QTimer::timeout, this, guard_.slot([this] { Timer2_Timer(); }));
    resize(Twips(14655), Twips(9105));
}

Form11::~Form11() = default;

QString Form11::MapMessage() const {
    // isVisible() is false while the window itself is not on screen. isHidden() tells whether the
    // label was hidden on purpose, so the text is also given before the window appears.
    return message_->isVisible() || !message_->isHidden() ? message_->text() : QString();
}

void Form11::ShowMessage(const QString& text) {
    if (view_)
        view_->hide();
    message_->setText(text);
    message_->setGeometry(WebBrowser1->rect());
    message_->show();
}

// May run many times on one window. A view left from an earlier load is kept and used again, and
// the check for root is skipped for it because the web engine has already started by then.
void Form11::Form_Load() {
    const AppState& state = services_.State;
    if (state.Map.Key.isEmpty()) {
        ShowMessage(NoKeyMessage());
        return;
    }
    // As root the web engine starts only with its sandbox off, and otherwise ends the whole program (and
    // the user's unsaved work with it): no web view is made then.
    if (!view_ && WebEngineEndsTheProcess(getuid() == 0 || geteuid() == 0,
                                          qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
                                          qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS"))) {
        ShowMessage(RootMessage());
        return;
    }
    message_->hide();
    if (!view_) {
        view_ = new QWebEngineView(WebBrowser1);
        view_->setObjectName(QStringLiteral("WebView"));
        // The page is a local file, which by default may not fetch from the network, and the map
        // interface it needs is remote.
        view_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
        view_->setGeometry(WebBrowser1->rect());
        // Connected once, with the view, so that loading again adds no second handler. The load
        // result is ignored because a local file can load well while its remote script does not;
        // the page itself is asked instead, and its answer arrives later through the callback.
        connect(view_, &QWebEngineView::loadFinished, this, [this](bool) {
            // The page draws nothing without the map interface: say so instead of a blank page.
            view_->page()->runJavaScript(QStringLiteral("typeof google !== 'undefined' && !!google.maps"),
                                         [this](const QVariant& loaded) {
                                             if (!loaded.toBool())
                                                 ShowMessage(UnreachableMessage());
                                         });
        });
    }
    // An earlier ShowMessage may have hidden the view.
    view_->show();
    const std::filesystem::path page = state.Settings.WorkingDirectory / "Temp" / "gm.htm";
    view_->load(QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

void Form11::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The browser takes the window's width and all but the 1000 twips at the bottom, where "Copy" sits.
    const int widthTwips = ToTwips(width());
    const int heightTwips = ToTwips(height());
    // At the starting height of 9105 twips the browser gets 8105 and the button goes to 8205.
    // Below 1000 twips the browser's height stays at 0 instead of turning negative.
    Place(WebBrowser1, {0, 0, widthTwips, std::max(0, heightTwips - 1000)});
    Command1->move(Command1->x(), Twips(heightTwips - 900));
    if (view_)
        view_->setGeometry(WebBrowser1->rect());
    message_->setGeometry(WebBrowser1->rect());
}

void Form11::Command1_Click() {
    // Starting a running timer begins its wait again, so a second click within 500 ms puts the
    // grab off.
    Timer1->start(500);
}

void Form11::Timer1_Timer() {
    captured_ = WebBrowser1->grab().toImage();
    Timer2->start(500);
}

void Form11::Timer2_Timer() {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->clear();
    clipboard->setImage(captured_);
}

Form11& OpenMapWindow(const WindowServices& services) {
    // Form_Load is called here and not in the constructor, so that a window already open loads the
    // new page too. The window deletes itself on close, which ends the life of the returned
    // reference.
    Form11& window = services.Windows.show<Form11>(kWindowName, [&services] { return new Form11(services); });
    window.Form_Load();
    return window;
}

} // namespace vorlanta::ui
