/*
 * Opens the 3D window and runs it in a nested event loop, so the calls that show a grid or a
 * pattern return only when the view has ended. Both build their quads first and hand them to
 * OpenGlView, which registers the window, shows it and repeats a pass: act on the marked keys,
 * carry out what RunViewPass requests, ask for a new frame. The finished frame triggers the next
 * pass, with a timer as fallback. One registered name serves both kinds, so a second request only
 * raises the open view.
 */
#include "view3d/ui/OpenGlView.h"

#include <QBuffer>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/ui/UserDialogs.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "view3d/ui/Form8.h"

namespace vorlanta::ui {
namespace {

const QString kViewName = QStringLiteral("Form8");

// While a view runs inside the click of its opener's button, the opener must not be deleted under that
// click: its close is turned into hiding, and the real close follows once the view has ended.
class DeferOpenerClose : public QObject {
public:
    explicit DeferOpenerClose(QWidget* opener) : opener_(opener) {
        if (opener_)
            opener_->installEventFilter(this);
    }
    // The filter is removed first so that it does not catch the close asked for here. That close
    // is queued, so it runs from the event loop after the current click handler has returned. An
    // opener destroyed in the meantime leaves the QPointer null.
    ~DeferOpenerClose() override {
        if (!opener_)
            return;
        opener_->removeEventFilter(this);
        if (closeAsked_)
            QMetaObject::invokeMethod(opener_.data(), &QWidget::close, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == opener_ && event->type() == QEvent::Close) {
            closeAsked_ = true;
            opener_->hide();
            event->ignore();
            // Returning true keeps the close event from the opener, and ignoring it makes the
            // close count as refused, so the widget is only hidden.
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> opener_;
    bool closeAsked_ = false;
};

// A grid picture goes to the clipboard, a pattern picture to a BMP file. An Error on the way is
// shown as a message and the view carries on.
void CopyPicture(const View3DHost& host, Form8& view) {
    const QImage picture = view.grabFramebuffer();
    if (view.Kind() == SceneKind::GridSurface) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setImage(picture);
        return;
    }
    try {
        QByteArray bytes;
        // Encoded in memory first, so a failed conversion leaves an existing picture file
        // untouched.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "BMP"))
            throw Error(QStringLiteral("The picture of the view could not be made."));
        files::WriteFileAtomically(PatternViewPicturePath(host.state.Settings), bytes);
    } catch (const Error& e) {
        host.dialogs.message(&view, QStringLiteral("Error - ") + e.description(), QString(),
                             UserDialogs::Buttons::Ok, UserDialogs::Icon::Critical);
    }
}

} // namespace

QString NoRenderingContextMessage() {
    return QStringLiteral("Can't Create A GL Rendering Context.");
}

// A file named in the settings wins; otherwise the picture goes to Temp below the working
// directory.
std::filesystem::path PatternViewPicturePath(const ProgramSettings& settings) {
    if (!settings.PatternViewPictureFile.isEmpty())
        return files::PathOf(settings.PatternViewPictureFile);
    return settings.WorkingDirectory / "Temp" / "pattern3d.bmp";
}

// True means a view is already open and the caller should stop. The two Show functions ask before
// building quads, to spare that work; OpenGlView asks again for those who call it directly.
bool BringOpenViewForward(WindowRegistry& windows) {
    QWidget* open = windows.find(kViewName);
    if (!open)
        return false;
    open->raise();
    open->activateWindow();
    return true;
}

void OpenGlView(const View3DHost& host, SceneKind kind, std::vector<SceneQuad> quads,
                const OpenGlViewOptions& options) {
    if (BringOpenViewForward(host.windows))
        return;
    // Declared before the view and so destroyed after it: the opener's postponed close is queued
    // only when the view is gone.
    DeferOpenerClose deferClose(host.opener);
    auto view = std::make_unique<Form8>(kind, std::move(quads), host.state.ScaleColors);
    host.windows.add(kViewName, *view);
    if (options.failContext)
        view->SetContextFailed();
    view->show();
    view->raise();
    view->activateWindow();
    view->setFocus();
    view->PlaceFullWidth();
    QCoreApplication::processEvents(); // the context is made as the window first shows
    // No return follows the message: the window stays open without a picture, and the timer below
    // keeps its keys working until it is closed.
    if (view->ContextFailed())
        host.dialogs.message(view.get(), NoRenderingContextMessage(), QStringLiteral("ERROR"),
                             UserDialogs::Buttons::Ok, UserDialogs::Icon::Warning);
    view->State().GlKeys.fill(false);
    view->setWindowTitle(ZoomCaption(view->State().GlDistance));

    // The loop is also the context object of both connections below. It is destroyed before the
    // view, which ends the connections whose lambdas refer to local variables.
    QEventLoop loop;
    Form8& form = *view;
    // One pass after every shown frame: act on the keys, spin, and ask for the next frame. A window that
    // shows no frames (no context, hidden, minimised, no inner height) has its passes run by a timer.
    QElapsedTimer sincePass;
    sincePass.start();
    const auto pass = [&] {
        sincePass.restart();
        ViewState& state = form.State();
        // Reached by the Esc key, with the window still visible, or by the close button, with the
        // window already hidden and needing no second close.
        if (state.GlKeys[viewkeys::Escape]) {
            if (form.isVisible())
                form.close();
            // Cleared after close(), because closeEvent sets the mark again.
            state.GlKeys[viewkeys::Escape] = false;
            loop.quit();
            return;
        }
        const PassRequests requests = RunViewPass(state);
        if (requests.toggleHelp)
            form.ToggleKeyHelp();
        if (requests.captionChanged)
            form.setWindowTitle(ZoomCaption(state.GlDistance));
        if (requests.copyPicture && !form.ContextFailed())
            CopyPicture(host, form);
        // Requests the repaint whose frameSwapped starts the next pass, so the view keeps running
        // without input.
        form.update();
    };
    // Queued, so that a pass, which may resize or close the window, runs from the event loop and
    // not inside the drawing of a frame.
    QObject::connect(&form, &QOpenGLWidget::frameSwapped, &loop, pass, Qt::QueuedConnection);
    QTimer idle;
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        // Checked every 30 ms, but a pass runs only when the last one began at least 100 ms ago;
        // while frames come faster than that, the timer adds none.
        if (sincePass.elapsed() >= 100)
            pass();
    });
    idle.start(30);
    form.update();
    loop.exec();
    idle.stop();
    // Deletes the display list while window and context still exist; the destructor then finds
    // nothing left to do.
    view->ReleaseGlContext();
}

void ShowGrid3D(const View3DHost& host, const GridResult& result, double maxScale,
                const OpenGlViewOptions& options) {
    if (BringOpenViewForward(host.windows))
        return;
    OpenGlView(host, SceneKind::GridSurface, BuildGridSurfaceQuads(result, maxScale), options);
}

void ShowPattern3D(const View3DHost& host, int /*mode*/, const OpenGlViewOptions& options) {
    if (BringOpenViewForward(host.windows))
        return;
    std::vector<SceneQuad> quads;
    try {
        quads = BuildPatternSurfaceQuads(host.state.CurrentPattern.Pattern3DTable());
    } catch (const Error& e) {
        host.dialogs.message(host.opener, e.description(), QString(), UserDialogs::Buttons::Ok,
                             UserDialogs::Icon::Information);
        return;
    }
    // Done only after the quads were built, so a pattern that cannot be shown leaves the shared
    // colours as they were, and before OpenGlView, which gives the window its colours from this
    // table.
    BuildScaleColors(host.state.ScaleColors, 2);
    OpenGlView(host, SceneKind::PatternSurface, std::move(quads), options);
}

} // namespace vorlanta::ui
