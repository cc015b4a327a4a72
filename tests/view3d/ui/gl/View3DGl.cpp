#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

#include "platform/ui/Twips.h"
#include "platform/ui/WindowRegistry.h"
#include "program/AppState.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "view3d/ui/Form8.h"
#include "view3d/ui/OpenGlView.h"

namespace vorlanta::ui {
namespace {

// A cone 10 high at the centre of a grid of n points a side, 0 at its rim: with "Max scale" 10 it runs
// through the whole scale from its foot to its top.
GridResult Cone(int n) {
    GridResult grid = MakeGridResult(n - 1, 1, 1.5f);
    for (int r = 0; r < grid.Extent(); ++r)
        for (int c = 0; c < grid.Extent(); ++c) {
            const double d = std::hypot(c - n / 2.0, r - n / 2.0) / (n / 2.0);
            grid.Ref(c, r) = static_cast<float>(std::max(0.0, 10.0 * (1.0 - d)));
        }
    return grid;
}

class View3DGl : public ::testing::Test {
protected:
    void SetUp() override {
        state.Settings.WorkingDirectory = home.path();
        std::filesystem::create_directories(home.path() / "Temp");
        BuildScaleColors(state.ScaleColors, 2);
    }

    View3DHost Host() { return {state, dialogs, windows, nullptr}; }

    // Runs script on the open view (once it has shown a frame) while the caller's call of a view runs;
    // the script must end the view. Fails the test when the view does not end within the timeout.
    void WhileOpen(std::function<void(Form8&)> script) {
        scriptRan = false;
        attempts = 0;
        StartWhenRunning(std::move(script));
    }

    // The script starts once the view's loop runs (its caption shows the zoom).
    void StartWhenRunning(std::function<void(Form8&)> script) {
        QTimer::singleShot(20, &timers, [this, script] {
            auto* form = windows.find<Form8>(QStringLiteral("Form8"));
            if (!form || !form->windowTitle().startsWith(QStringLiteral("3D - view "))) {
                if (++attempts < 500)
                    StartWhenRunning(script);
                else
                    ADD_FAILURE() << "no 3D window is open";
                return;
            }
            WaitFrames(*form, 3);
            script(*form);
            scriptRan = true;
            // A view that the script did not end is ended here, so that the test fails instead of hanging.
            QTimer::singleShot(10000, &timers, [this] {
                if (auto* open = windows.find<Form8>(QStringLiteral("Form8"))) {
                    ADD_FAILURE() << "the view did not end";
                    open->State().GlKeys[27] = true;
                }
            });
        });
    }

    // Lets n passes of the loop run (frames, or timer passes of a view that draws nothing).
    static void WaitFrames(Form8& form, int n) {
        int frames = 0;
        const auto connection = QObject::connect(&form, &QOpenGLWidget::frameSwapped, [&] { ++frames; });
        QElapsedTimer timer;
        timer.start();
        while (frames < n && timer.elapsed() < 3000 && form.isVisible())
            QTest::qWait(10);
        if (frames < n && form.isVisible())
            QTest::qWait(100); // a view without a context
        QObject::disconnect(connection);
    }

    // A key pressed, acted on by a pass, then released.
    static void Tap(Form8& form, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyPress(&form, key, modifiers);
        WaitFrames(form, 2);
        QTest::keyRelease(&form, key, modifiers);
        WaitFrames(form, 1);
    }

    static QSize ScreenTwips() {
        const QSize s = QGuiApplication::primaryScreen()->geometry().size();
        return {ToTwips(s.width()), ToTwips(s.height())};
    }

    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    WindowRegistry windows;
    bool scriptRan = false;
    int attempts = 0;
    QObject timers; // the timers of a test end with it
};

// How many pixels of the image are lit, and how many of them are mostly red and mostly blue.
struct LitPixels {
    int lit = 0, red = 0, blue = 0, green = 0;
};
LitPixels Count(const QImage& image) {
    LitPixels count;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < 30)
                continue;
            ++count.lit;
            count.red += c.red() > 2 * c.green() && c.red() > 2 * c.blue();
            count.blue += c.blue() > 2 * c.red() && c.blue() > 2 * c.green();
            count.green += c.green() > 2 * c.red() && c.green() > 2 * c.blue();
        }
    return count;
}

TEST_F(View3DGl, GridSurfaceOpensFullWidthAndDrawsTheScaleHues) {
    WhileOpen([this](Form8& form) {
        const QSize screen = ScreenTwips();
        EXPECT_EQ(form.frameGeometry().topLeft(), QPoint(0, 0));
        EXPECT_EQ(form.frameGeometry().width(), Twips(screen.width() - 100));
        EXPECT_EQ(form.frameGeometry().height(), Twips(screen.height() - 1100));
        EXPECT_EQ(form.windowTitle(), QStringLiteral("3D - view 100%"));

        const QImage frame = form.grabFramebuffer();
        const LitPixels count = Count(frame);
        EXPECT_GT(count.lit, 1000);
        EXPECT_GT(count.red, 20) << "the cone's top in the scale's top colour";
        EXPECT_GT(count.blue, 200) << "its foot in the scale's first colour";
        EXPECT_GT(count.green, 200);
        const QColor corner = frame.pixelColor(2, 2);
        EXPECT_EQ(corner.red() + corner.green() + corner.blue(), 0) << "on black";
        test::SaveScreenshot(form, QStringLiteral("Form8-grid.png"));

        // Zoom, turn and the axes change the picture; the caption follows the zoom.
        Tap(form, Qt::Key_PageDown);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("3D - view 102%"));
        Tap(form, Qt::Key_Up);
        Tap(form, Qt::Key_Shift);
        EXPECT_EQ(form.State().GlRotX, 1.0f);
        EXPECT_TRUE(form.State().GlShowAxes);

        // C: the frame on the clipboard.
        QGuiApplication::clipboard()->clear();
        Tap(form, Qt::Key_C);
        const QImage copied = QGuiApplication::clipboard()->image();
        EXPECT_EQ(copied.size(), form.grabFramebuffer().size());
        EXPECT_GT(Count(copied).lit, 1000);

        Tap(form, Qt::Key_Escape);
    });
    ShowGrid3D(Host(), Cone(41), 10.0);
    EXPECT_TRUE(scriptRan);
    EXPECT_EQ(windows.find(QStringLiteral("Form8")), nullptr) << "the window goes with the view";
}

// How many pixels of the image are mostly red (every pixel: a thin spike is only a few pixels wide).
int RedPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 100 && c.red() > 2 * c.green() && c.red() > 2 * c.blue();
        }
    return red;
}

TEST_F(View3DGl, TheLargestGridShowsItsSingleHotPoint) {
    // 2001 points a side, drawn coarser: a slope from 0 to 5 with one point at the scale maximum, seen from
    // the north so that its spike, and the face its quad colours, stand out of the surface.
    GridResult grid = MakeGridResult(2000, 1, 1.5f);
    for (int r = 0; r < grid.Extent(); ++r)
        for (int c = 0; c < grid.Extent(); ++c)
            grid.Ref(c, r) = static_cast<float>(5.0 * c / 2000);
    grid.Ref(1234, 1567) = 10.0f;
    WhileOpen([this](Form8& form) {
        EXPECT_EQ(RedPixels(form.grabFramebuffer()), 0) << "seen from above, before the turn";
        // Turned by keys (the pointer of a shared display may move meanwhile): a step of 15 degrees,
        // four steps down.
        for (int i = 0; i < 14; ++i)
            Tap(form, Qt::Key_Plus, Qt::KeypadModifier);
        for (int i = 0; i < 4; ++i)
            Tap(form, Qt::Key_Down);
        EXPECT_FLOAT_EQ(form.State().GlRotX, -60.0f);
        const QImage frame = form.grabFramebuffer();
        EXPECT_GT(Count(frame).lit, 10000);
        EXPECT_GT(RedPixels(frame), 20) << "the hot point's quad in the scale's top colour";
        test::SaveScreenshot(form, QStringLiteral("Form8-large-grid.png"));
        Tap(form, Qt::Key_Escape);
    });
    ShowGrid3D(Host(), grid, 10.0);
    EXPECT_TRUE(scriptRan);
}

TEST_F(View3DGl, KeyHelpOpensBesideTheViewAndClosesWithIt) {
    WhileOpen([this](Form8& form) {
        const QSize screen = ScreenTwips();
        Tap(form, Qt::Key_F1);
        ASSERT_TRUE(form.KeyHelp());
        frmF1& help = *form.KeyHelp();
        EXPECT_EQ(form.frameGeometry().width(), Twips(screen.width() - 3000));
        EXPECT_EQ(help.frameGeometry().left(), form.frameGeometry().width());
        EXPECT_EQ(help.frameGeometry().top(), 0);
        EXPECT_EQ(help.frameGeometry().width(), Twips(2900));
        EXPECT_EQ(help.windowTitle(), QStringLiteral("Shortcut keys\r\n"));
        EXPECT_TRUE(help.isVisible());
        test::SaveScreenshot(help, QStringLiteral("frmF1.png"));

        Tap(form, Qt::Key_F1);
        EXPECT_FALSE(form.KeyHelp());
        EXPECT_EQ(form.frameGeometry().width(), Twips(screen.width() - 100));

        // Open again, then close the view with its close box: the help goes too, and the view ends.
        Tap(form, Qt::Key_F1);
        QPointer<frmF1> again = form.KeyHelp();
        ASSERT_TRUE(again);
        form.close();
        QTest::qWait(50);
        EXPECT_TRUE(!again || !again->isVisible());
    });
    ShowGrid3D(Host(), Cone(11), 10.0);
    EXPECT_TRUE(scriptRan);
}

Pattern3DRows Dipole() {
    // A dipole along the vertical: sin(theta), the same at every azimuth.
    Pattern3DRows rows(361);
    for (auto& row : rows)
        for (int t = 0; t <= 180; ++t)
            row.values[static_cast<std::size_t>(t)] = static_cast<float>(2.0 * std::sin(t * M_PI / 180.0));
    return rows;
}

TEST_F(View3DGl, PatternSurfaceWritesItsPictureFile) {
    state.CurrentPattern.Replace3DTable(Dipole());
    BuildScaleColors(state.ScaleColors, 0);
    const std::filesystem::path picture = home.path() / "Temp" / "pattern3d.bmp";
    {
        QFile old(QString::fromStdString(picture.string()));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an earlier picture");
    }
    WhileOpen([&](Form8& form) {
        Tap(form, Qt::Key_Right); // turned a little, so the body shows its shading
        Tap(form, Qt::Key_Down);
        const LitPixels count = Count(form.grabFramebuffer());
        EXPECT_GT(count.lit, 1000);
        EXPECT_GT(count.red, 200) << "the horizon, the dipole's largest value";
        test::SaveScreenshot(form, QStringLiteral("Form8-pattern.png"));
        Tap(form, Qt::Key_C);
        Tap(form, Qt::Key_Escape);
    });
    ShowPattern3D(Host(), 0);
    EXPECT_TRUE(scriptRan);
    QImage written;
    ASSERT_TRUE(written.load(QString::fromStdString(picture.string()), "BMP"));
    EXPECT_GT(Count(written).lit, 1000);
    // The rainbow stays in the scale colours.
    EXPECT_EQ(state.ScaleColors[0], (Rgb{1, 1, 250}));
    EXPECT_EQ(state.ScaleColors[1000], (Rgb{250, 0, 0}));
}

TEST_F(View3DGl, APictureFileThatCannotBeWrittenIsReported) {
    state.CurrentPattern.Replace3DTable(Dipole());
    state.Settings.PatternViewPictureFile =
        QString::fromStdString((home.path() / "missing folder" / "view.bmp").string());
    dialogs.setAnswerMessagesWithOk(true);
    WhileOpen([&](Form8& form) {
        Tap(form, Qt::Key_C);
        Tap(form, Qt::Key_Escape);
    });
    ShowPattern3D(Host(), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - ")))
        << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(std::filesystem::exists(home.path() / "missing folder"));
}

TEST_F(View3DGl, APatternWithoutAValueAboveZeroOpensNoView) {
    state.CurrentPattern.Replace3DTable(Pattern3DRows(361));
    dialogs.setAnswerMessagesWithOk(true);
    const ScaleColorTable before = state.ScaleColors;
    ShowPattern3D(Host(), 0);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("The pattern has no value above 0.")});
    EXPECT_EQ(state.ScaleColors.colours, before.colours);
}

TEST_F(View3DGl, AFailedContextIsReportedAndEscStillEndsTheView) {
    dialogs.setAnswerMessagesWithOk(true);
    WhileOpen([&](Form8& form) {
        EXPECT_TRUE(form.ContextFailed());
        Tap(form, Qt::Key_C); // nothing to copy: no message, no crash
        Tap(form, Qt::Key_Escape);
    });
    OpenGlViewOptions options;
    options.failContext = true;
    ShowGrid3D(Host(), Cone(11), 10.0, options);
    EXPECT_TRUE(scriptRan);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Can't Create A GL Rendering Context."));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("ERROR"));
}

TEST_F(View3DGl, ASecondViewBringsTheOpenOneForward) {
    WhileOpen([&](Form8& form) {
        // Called from inside the view, as another window's button would: it returns at once.
        ShowGrid3D(Host(), Cone(11), 10.0);
        EXPECT_EQ(windows.find<Form8>(QStringLiteral("Form8")), &form);
        Tap(form, Qt::Key_Escape);
    });
    ShowGrid3D(Host(), Cone(11), 10.0);
    EXPECT_TRUE(scriptRan);
}

TEST_F(View3DGl, ClosingTheOpenerDuringTheViewWaitsForTheView) {
    auto opener = std::make_unique<QWidget>();
    opener->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> watched = opener.get();
    opener->show();
    View3DHost host = Host();
    host.opener = opener.release();
    WhileOpen([&](Form8& form) {
        watched->close();
        QTest::qWait(50);
        EXPECT_TRUE(watched) << "the opener lives while its click runs the view";
        EXPECT_FALSE(watched->isVisible());
        form.resize(form.width(), 0); // no inner height: a projection of height 1
        WaitFrames(form, 2);
        Tap(form, Qt::Key_Escape);
    });
    ShowGrid3D(host, Cone(11), 10.0);
    QTest::qWait(100);
    EXPECT_FALSE(watched) << "the opener closes once the view has ended";
}

// Frame rates, for the record: run alone (--gtest_also_run_disabled_tests --gtest_filter=*Speed*).
TEST_F(View3DGl, DISABLED_Speed) {
    const auto measure = [&](const char* name, auto open) {
        WhileOpen([&, name](Form8& form) {
            form.resize(800, 600);
            WaitFrames(form, 3);
            int frames = 0;
            const auto c = QObject::connect(&form, &QOpenGLWidget::frameSwapped, [&] { ++frames; });
            QElapsedTimer timer;
            timer.start();
            while (timer.elapsed() < 3000)
                QTest::qWait(5);
            QObject::disconnect(c);
            std::printf("%s: %.1f frames a second in 800 x 600\n", name, frames * 1000.0 / timer.elapsed());
            form.State().GlKeys[27] = true;
        });
        QElapsedTimer opening;
        opening.start();
        open();
        std::printf("%s: view open to end %.2f s\n", name, opening.elapsed() / 1000.0);
    };
    state.CurrentPattern.Replace3DTable(Dipole());
    measure("pattern (65,341 quads)", [&] { ShowPattern3D(Host(), 0); });
    measure("grid 1001 x 1001 (drawn as 250,000 quads)", [&] { ShowGrid3D(Host(), Cone(1001), 10.0); });
}

} // namespace
} // namespace vorlanta::ui
