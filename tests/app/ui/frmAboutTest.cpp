/*
 * Runs the about box as a timed splash and as a plain box, and checks its texts, its timer and the
 * way it goes away. The fixture holds the box in a QPointer, which turns null once the box is
 * destroyed, so goneWithin can watch for the end of a box that deletes itself. Each test makes its
 * own box with new, since a closed one cannot be used again.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "app/ui/frmAbout.h"
#include "program/AppState.h"

namespace vorlanta::ui {
namespace {

QLabel* label(QWidget* box, const char* name) {
    return box->findChild<QLabel*>(QString::fromLatin1(name));
}

// Waits (events running) until the box is gone or the time is up; true when it is gone.
bool goneWithin(QPointer<frmAbout>& box, int ms) {
    QElapsedTimer clock;
    clock.start();
    // The wait ends as soon as the box is gone, so a generous limit costs time only when a test
    // fails.
    while (!box.isNull() && clock.elapsed() < ms)
        QTest::qWait(10);
    return box.isNull();
}

class frmAboutTest : public ::testing::Test {
protected:
    // A box that closed itself has already nulled the pointer, and deleting null does nothing. One
    // still open is deleted here, before the state it was built with.
    ~frmAboutTest() override { delete box.data(); }
    AppState state;
    QPointer<frmAbout> box;
};

TEST_F(frmAboutTest, TitleAndVersionInBothModes) {
    struct Case {
        NationalVariant variant;
        const char* title;
    };
    for (const Case& c : {Case{NationalVariant::EN, "Vorlanta"}, Case{NationalVariant::PL, "VorlantaPL"}}) {
        SCOPED_TRACE(c.title);
        state.Calculation.NationalVariant = c.variant;
        for (const bool splash : {true, false}) {
            box = new frmAbout(state);
            if (splash)
                box->showAsSplash();
            else
                box->showAsAbout();
            EXPECT_EQ(box->windowTitle(), QStringLiteral("About"));
            EXPECT_EQ(label(box, "lblTitle")->text(), QString::fromLatin1(c.title));
            EXPECT_TRUE(label(box, "lblTitle")->font().bold());
            EXPECT_EQ(label(box, "lblVersion")->text(), QStringLiteral("Version 3.0.3"));
            EXPECT_EQ(label(box, "lblDisclaimer")->isVisible(), splash);
            box->close();
            EXPECT_TRUE(goneWithin(box, 1000)) << "closing unloads the box";
        }
    }
}

TEST_F(frmAboutTest, SplashRunsItsTimerForFiveSecondsByDefault) {
    box = new frmAbout(state);
    const auto* timer = box->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_FALSE(timer->isActive()) << "stopped until shown as splash";
    box->showAsSplash();
    EXPECT_TRUE(box->isVisible());
    EXPECT_TRUE(timer->isActive());
    // The interval is read from the timer, which spares the test a wait of five seconds.
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_EQ(label(box, "lblDisclaimer")->text(), QStringLiteral("Waiting . . ."));
    EXPECT_TRUE(label(box, "lblDisclaimer")->isVisible());
}

TEST_F(frmAboutTest, SplashClosesItselfAfterItsInterval) {
    box = new frmAbout(state);
    box->showAsSplash(50);
    EXPECT_TRUE(goneWithin(box, 2000));
}

TEST_F(frmAboutTest, AboutDuringTheSplashKeepsTheBoxWithoutWaiting) {
    box = new frmAbout(state);
    box->showAsSplash(50);
    QPointer<frmAbout> same = box;
    box->showAsAbout();
    // Four times the splash interval of 50 ms: a timer still running would have closed the box by
    // then.
    EXPECT_FALSE(goneWithin(box, 200));
    EXPECT_EQ(box.data(), same.data());
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(label(box, "lblDisclaimer")->isVisible());
    EXPECT_FALSE(box->timer()->isActive());
}

TEST_F(frmAboutTest, SplashClosedEarlyEndsAtOnce) {
    box = new frmAbout(state);
    box->showAsSplash(50);
    box->close();
    EXPECT_TRUE(goneWithin(box, 100));
    QTest::qWait(100); // past the interval: nothing else happens
}

} // namespace
} // namespace vorlanta::ui
