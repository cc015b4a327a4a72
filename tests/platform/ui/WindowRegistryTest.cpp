/*
 * Checks a registry that keeps one top-level window per name: how it makes, finds, rebuilds,
 * replaces and closes windows, and when it forgets them. The test windows hang under one owner
 * widget and append their name to a shared list when they get a close event, so a test can compare
 * the order of closes. A counter in the maker shows whether a window was made or an old one was
 * reused. Windows marked to delete themselves go only when deferred deletes are processed, so
 * tests look at the registry before and after that step.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/ui/WindowRegistry.h"

namespace vorlanta::ui {
namespace {

// A window that notes when it is asked to close, and may refuse or take other windows with it.
class TestWindow : public QWidget {
    Q_OBJECT
public:
    TestWindow(const QString& name, QStringList& closings, QWidget* owner)
        : QWidget(owner, Qt::Window), closings_(closings) {
        setObjectName(name);
    }
    bool refuse = false;
    // Runs inside closeEvent after the name is noted and before the event is answered, so closes
    // it causes stand after this window's own name in the list.
    std::function<void()> alsoOnClose;

protected:
    void closeEvent(QCloseEvent* event) override {
        closings_ << objectName();
        if (alsoOnClose)
            alsoOnClose();
        // An ignored event keeps the window visible; an accepted one hides it, and also schedules
        // its deletion when WA_DeleteOnClose is set.
        if (refuse)
            event->ignore();
        else
            event->accept();
    }

private:
    QStringList& closings_;
};

// The main window that owns the other windows, and the registry of them.
class WindowRegistryTest : public ::testing::Test {
protected:
    // A maker of windows of that name, counting what it makes.
    auto maker(const QString& name, bool deleteOnClose = false) {
        // Captures name by value, since the lambda runs after maker has returned; made grows only
        // when the registry really calls it.
        return [this, name, deleteOnClose] {
            ++made;
            auto* window = new TestWindow(name, closings, &owner);
            window->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
            return window;
        };
    }
    TestWindow& open(const QString& name, bool deleteOnClose = false) {
        return registry.show<TestWindow>(name, maker(name, deleteOnClose));
    }
    static void processDeferredDeletes() {
        // Deferred deletes otherwise wait for an event loop; naming the event type delivers them
        // at once, and a null receiver means for all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The first member is destroyed last: windows still under it are deleted after closings and
    // the registry are gone, so a TestWindow may write to closings_ only while the test runs.
    QWidget owner;
    WindowRegistry registry;
    QStringList closings;
    int made = 0;
};

TEST_F(WindowRegistryTest, AWindowIsMadeOnceAndBroughtToTheFrontWhenAskedForAgain) {
    TestWindow& options = open(QStringLiteral("Form4"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&options));
    TestWindow& other = open(QStringLiteral("Form10"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));

    EXPECT_EQ(&open(QStringLiteral("Form4")), &options);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&options)) << "brought to the front again";
    EXPECT_EQ(registry.find(QStringLiteral("Form4")), &options);
    EXPECT_EQ(registry.find<TestWindow>(QStringLiteral("Form10")), &other);
    EXPECT_EQ(registry.find<QLineEdit>(QStringLiteral("Form10")), nullptr) << "of another type";
    EXPECT_EQ(registry.find(QStringLiteral("Form2")), nullptr);
    EXPECT_EQ(registry.names(), (QStringList{"Form4", "Form10"}));
}

TEST_F(WindowRegistryTest, AWindowThatDeletesItselfIsForgottenAsSoonAsItCloses) {
    QPointer<TestWindow> first = &open(QStringLiteral("frmAbout"), true);
    first->close();
    ASSERT_FALSE(first.isNull()) << "its deletion waits for the event loop";
    EXPECT_EQ(registry.find(QStringLiteral("frmAbout")), nullptr);

    // Asked for again before the old one is deleted: a new window, which the old one's end leaves alone.
    TestWindow& second = open(QStringLiteral("frmAbout"), true);
    EXPECT_NE(&second, first.data());
    processDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    // The late destruction of the first window must not remove the entry that by now belongs to
    // the second under the same name.
    EXPECT_EQ(registry.find(QStringLiteral("frmAbout")), &second);
    EXPECT_EQ(made, 2);
}

TEST_F(WindowRegistryTest, AWindowThatHidesIsKeptAsItWas) {
    TestWindow& chart = open(QStringLiteral("Form2"));
    auto* memo = new QLineEdit(&chart);
    memo->setText(QStringLiteral("curve 1"));
    // Without WA_DeleteOnClose a close only hides the window, so its child and the text in it are
    // still there when it is shown again.
    EXPECT_TRUE(registry.close(QStringLiteral("Form2")));
    EXPECT_FALSE(chart.isVisible());
    EXPECT_EQ(registry.find(QStringLiteral("Form2")), &chart);

    EXPECT_EQ(&open(QStringLiteral("Form2")), &chart);
    EXPECT_TRUE(chart.isVisible());
    EXPECT_EQ(memo->text(), QStringLiteral("curve 1"));
    EXPECT_EQ(made, 1);
}

TEST_F(WindowRegistryTest, ADestroyedWindowIsForgotten) {
    auto window = std::make_unique<QWidget>();
    // add takes no ownership: the unique_ptr deletes the window, and the registry has to notice
    // that by itself.
    registry.add(QStringLiteral("Form6"), *window);
    EXPECT_EQ(registry.find(QStringLiteral("Form6")), window.get());
    window.reset();
    EXPECT_EQ(registry.find(QStringLiteral("Form6")), nullptr);
    EXPECT_TRUE(registry.names().isEmpty());
    EXPECT_TRUE(registry.close(QStringLiteral("Form6"))) << "nothing to close";
}

TEST_F(WindowRegistryTest, AWindowAddedUnderANameInUseTakesItsPlace) {
    TestWindow& old = open(QStringLiteral("Form3"));
    TestWindow replacement(QStringLiteral("Form3"), closings, nullptr);
    registry.add(QStringLiteral("Form3"), replacement);
    EXPECT_EQ(registry.find(QStringLiteral("Form3")), &replacement);
    EXPECT_TRUE(old.isVisible()) << "the old one is its owner's to close";
    EXPECT_EQ(registry.names(), QStringList{"Form3"});
}

TEST_F(WindowRegistryTest, RebuildingClosesAndDeletesTheOldWindow) {
    QPointer<TestWindow> first = &registry.rebuild<TestWindow>(QStringLiteral("Form7"), maker("Form7"));
    QPointer<TestWindow> second = &registry.rebuild<TestWindow>(QStringLiteral("Form7"), maker("Form7"));
    EXPECT_NE(first.data(), second.data());
    EXPECT_EQ(closings, QStringList{"Form7"});
    processDeferredDeletes();
    EXPECT_TRUE(first.isNull()) << "a window that only hides is deleted when rebuilt";
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(registry.find(QStringLiteral("Form7")), second.data());

    // A window that refuses to close (a run in progress) stays, and is brought to the front.
    second->refuse = true;
    // The window refuses, so the maker is not called: made stays at 2 and the returned reference
    // is the one to the old window.
    EXPECT_EQ(&registry.rebuild<TestWindow>(QStringLiteral("Form7"), maker("Form7")), second.data());
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(second->isVisible());
}

TEST_F(WindowRegistryTest, ClosingAllClosesTheNamedOnesFirstThenTheOthersInTheirOrder) {
    for (const char* name : {"Form10", "Form3", "Form11", "Form2", "Form12"})
        open(QString::fromLatin1(name));
    registry.find(QStringLiteral("Form12"))->hide(); // hidden and kept: nothing to close
    // Form2 and Form3 go first though opened fourth and second; Form9 was not opened and is passed
    // over, and Form10 and Form11 follow in opening order.
    registry.closeAll({QStringLiteral("Form2"), QStringLiteral("Form3"), QStringLiteral("Form9")});
    EXPECT_EQ(closings, (QStringList{"Form2", "Form3", "Form10", "Form11"}));
    for (const QString& name : registry.names())
        EXPECT_FALSE(registry.find(name)->isVisible()) << name.toStdString();
}

TEST_F(WindowRegistryTest, ClosingAllCopesWithWindowsThatTakeOthersWithThem) {
    TestWindow& chart = open(QStringLiteral("Form2"));
    QPointer<TestWindow> pattern = &open(QStringLiteral("Form3"));
    QPointer<TestWindow> owned = &open(QStringLiteral("Form10"));
    TestWindow& refusing = open(QStringLiteral("Form11"));
    TestWindow& last = open(QStringLiteral("Form12"));
    // The chart window deletes one window at once and closes another before its own turn.
    chart.alsoOnClose = [&] {
        // Deleting sends no close event, so Form10 does not appear in closings; Form3 is closed
        // here and, hidden by then, gets no second event at its own turn.
        delete owned.data();
        pattern->close();
    };
    refusing.refuse = true;
    registry.closeAll({QStringLiteral("Form2"), QStringLiteral("Form3")});
    EXPECT_EQ(closings, (QStringList{"Form2", "Form3", "Form11", "Form12"}));
    EXPECT_TRUE(owned.isNull());
    EXPECT_FALSE(pattern->isVisible());
    EXPECT_TRUE(refusing.isVisible()) << "a window that refuses stays";
    EXPECT_FALSE(last.isVisible()) << "and the others close all the same";
}

} // namespace
} // namespace vorlanta::ui

#include "WindowRegistryTest.moc"
