/*
 * Opens a project in the main window, clicks through to the pattern and grid windows, presses
 * their 3D buttons and checks what the view draws. Such a click does not return while the view is
 * open, so each test queues a script with WhileOpen first and clicks afterwards. Timers that fire
 * inside the click find the view, run the script and set scriptRan, which the test reads once the
 * click is back.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "grid/GridFixture.h"
#include "grid/ui/Form6.h"
#include "patterns/ui/Form3.h"
#include "platform/ui/RecordsetTableModel.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "view3d/ui/Form8.h"

namespace vorlanta::ui {
namespace {

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Samples every second pixel of every second row, so a count of 1000 stands for about 4000 pixels
// of the image. A pixel is lit from a channel sum of 30: (10, 10, 10) counts, (9, 10, 10) does
// not.
int LitPixels(const QImage& image) {
    int lit = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            lit += c.red() + c.green() + c.blue() >= 30;
        }
    return lit;
}

// The "3D view" buttons of the pattern and grid windows, clicked in the main window's session: the click
// runs the view, and returns once Esc has ended it.
class View3DWiringGl : public ::testing::Test {
protected:
    void TearDown() override {
        // The form is null when a test stops before it has opened a project. Marking the session
        // saved first means the main window is destroyed with no unsaved changes.
        if (form)
            form->Project().Session().MarkSaved();
        form.reset();
    }

    void openProject(const test::ProjectBuilder& builder) {
        builder.Write(home.path() / "Site.exp", state.Settings.DatabasePassword);
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        dialogs.setAnswerMessagesWithOk(true);
        // The path has to be queued before the click, which runs the opening to its end.
        dialogs.push(Text(home.path() / "Site.exp"));
        form->eOpen_Click();
        ASSERT_TRUE(form->Project().Session().IsOpen());
        // Drops what opening the project recorded, so that a test's final check for messages sees
        // those of its own steps.
        dialogs.clear();
    }

    Form8* view() const { return form->Windows().find<Form8>(QStringLiteral("Form8")); }

    // Runs script on the view once it shows frames, from inside the click that opened it; the script
    // must end the view, or it is ended after a while and the test fails.
    void WhileOpen(std::function<void(Form8&)> script) {
        scriptRan = false;
        attempts = 0;
        Poll(std::move(script));
    }
    void Poll(std::function<void(Form8&)> script) {
        // The script is captured by value because WhileOpen returns before the timer fires. With
        // timers as the context object, a shot still pending when the fixture is destroyed is
        // dropped.
        QTimer::singleShot(20, &timers, [this, script] {
            Form8* open = view();
            if (!open || !open->windowTitle().startsWith(QStringLiteral("3D - view "))) {
                // 500 tries, 20 ms apart, give the view about 10 seconds to appear.
                if (++attempts < 500)
                    Poll(script);
                else
                    ADD_FAILURE() << "no 3D window is open";
                return;
            }
            WaitFrames(*open, 3);
            script(*open);
            scriptRan = true;
            // Without this second timer, a script that leaves the view open would keep the test's
            // click from returning. Setting entry 27, the Escape code, ends the view without a key
            // event.
            QTimer::singleShot(10000, &timers, [this] {
                if (Form8* still = view()) {
                    ADD_FAILURE() << "the view did not end";
                    still->State().GlKeys[27] = true;
                }
            });
        });
    }
    static void WaitFrames(Form8& form, int n) {
        int frames = 0;
        const auto connection = QObject::connect(&form, &QOpenGLWidget::frameSwapped, [&] { ++frames; });
        QElapsedTimer timer;
        timer.start();
        // The wait ends on enough frames, after 3 seconds, or when the window is hidden, as it is
        // once the view has closed.
        while (frames < n && timer.elapsed() < 3000 && form.isVisible())
            QTest::qWait(10);
        // The slot writes to the local counter, so it must be gone before this function returns.
        QObject::disconnect(connection);
    }
    static void Escape(Form8& form) {
        QTest::keyPress(&form, Qt::Key_Escape);
        // A pass must run while the key is down, since a release that comes first cancels the
        // press.
        WaitFrames(form, 2);
        QTest::keyRelease(&form, Qt::Key_Escape);
    }

    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
    bool scriptRan = false;
    int attempts = 0;
    QObject timers;
};

TEST_F(View3DWiringGl, PatternWindowsButtonOpensThePatternSurface) {
    std::filesystem::create_directories(home.path() / "Library");
    test::PatternFileBuilder().Write3DFile(home.path() / "Library" / "panel.vl3");
    test::ProjectBuilder builder(0);
    builder.AddSource(QStringLiteral("Panel"), 1).Set("VRPfile", db::Value(QStringLiteral("panel.vl3")));
    openProject(builder);

    // Row 0 is the project's single source. It is made current before the click that opens the
    // pattern window.
    form->Project().SourcesModel().setCurrentRow(0);
    form->Controls().SSTab1->setCurrentIndex(0);
    QTest::mouseClick(form->Controls().Command14, Qt::LeftButton);
    Form3* window = form->Windows().find<Form3>(QStringLiteral("Form3"));
    ASSERT_TRUE(window);
    auto* button = window->findChild<QPushButton*>(QStringLiteral("Command5"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("3D view"));

    WhileOpen([this](Form8& opened) {
        EXPECT_EQ(opened.Kind(), SceneKind::PatternSurface);
        EXPECT_EQ(opened.windowTitle(), QStringLiteral("3D - view 100%"));
        EXPECT_GT(LitPixels(opened.grabFramebuffer()), 1000) << "the pattern's body is drawn";
        Escape(opened);
    });
    // The script, Escape and the end of the view all happen inside this call.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(scriptRan);
    EXPECT_EQ(view(), nullptr) << "the view has ended when the click returns";
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->Windows().find<Form3>(QStringLiteral("Form3")), window) << "the pattern window stays";
}

TEST_F(View3DWiringGl, GridWindowsButtonOpensTheGridSurface) {
    openProject(test::WorkedGridProject());
    dialogs.setAnswerMessagesWithOk(false);
    QTest::mouseClick(form->Controls().Command3, Qt::LeftButton);
    Form6* window = form->Windows().find<Form6>(QStringLiteral("Form6"));
    ASSERT_TRUE(window);
    auto* run = window->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_TRUE(run);
    QTest::mouseClick(run, Qt::LeftButton);
    // Confirms that the run has left a result before the 3D button is looked for.
    ASSERT_EQ(window->Result().cells, 3);
    auto* button = window->findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("3D view"));

    // The axes are off when a view starts, so a surface without a drawable quad leaves a black
    // frame and a count of exactly 0.
    WhileOpen([this](Form8& opened) {
        EXPECT_EQ(opened.Kind(), SceneKind::GridSurface);
        EXPECT_EQ(opened.windowTitle(), QStringLiteral("3D - view 100%"));
        // The worked result's 3 x 3 points have -1 at the centre, a point of every quad: nothing is drawn.
        EXPECT_EQ(LitPixels(opened.grabFramebuffer()), 0) << "a quad around a -1 point was drawn";
        Escape(opened);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(scriptRan);
    EXPECT_EQ(view(), nullptr) << "the view has ended when the click returns";
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->Windows().find<Form6>(QStringLiteral("Form6")), window) << "the grid window stays";
}

} // namespace
} // namespace vorlanta::ui
