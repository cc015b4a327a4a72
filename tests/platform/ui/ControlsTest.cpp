#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "platform/ui/Controls.h"

namespace vorlanta::ui {
namespace {

TEST(Twips, FifteenToThePixelRoundedToTheNearest) {
    struct Case {
        int twips;
        int pixels;
    };
    for (const Case& c : {
             Case{0, 0},
             Case{7, 0},      // 0.47 px
             Case{8, 1},      // 0.53 px
             Case{22, 1},     // 1.47 px
             Case{23, 2},     // 1.53 px
             Case{4900, 327}, // 326.67 px
             Case{-7, 0},     // rounded towards the nearest on both sides of 0
             Case{-8, -1},
             Case{-23, -2},
         }) {
        EXPECT_EQ(Twips(c.twips), c.pixels) << c.twips;
    }
    EXPECT_EQ(ToTwips(327), 4905);
}

TEST(Make, NamesPlacesAndCaptionsAControlInOneCall) {
    QWidget parent;
    const TwipsRect rect{120, 320, 1800, 255}; // 8, 21.3, 120, 17 pixels
    const QRect pixels(8, 21, 120, 17);

    auto* frame = Make<QGroupBox>(&parent, QStringLiteral("Frame1"), rect, QStringLiteral("Limits"));
    auto* label = Make<QLabel>(frame, QStringLiteral("Label1"), rect, QStringLiteral("Character"));
    auto* button = Make<QPushButton>(&parent, QStringLiteral("Command1"), rect, QStringLiteral("OK"));
    auto* box = Make<QLineEdit>(&parent, QStringLiteral("Text1"), rect, QStringLiteral(";"));
    EXPECT_EQ(frame->title(), QStringLiteral("Limits"));
    EXPECT_EQ(label->text(), QStringLiteral("Character"));
    EXPECT_EQ(button->text(), QStringLiteral("OK"));
    EXPECT_EQ(box->text(), QStringLiteral(";"));
    for (QWidget* control : std::initializer_list<QWidget*>{frame, label, button, box}) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(control->geometry(), pixels);
    }
    EXPECT_EQ(label->parentWidget(), frame);
    EXPECT_EQ(parent.findChild<QLabel*>(QStringLiteral("Label1")), label);

    // Made first and placed later, as a frame whose height follows from its content.
    auto* later = Make<QGroupBox>(&parent, QStringLiteral("Frame5_0"));
    EXPECT_EQ(later->objectName(), QStringLiteral("Frame5_0"));
    Place(later, {2040, 320, 5070, 6000});
    EXPECT_EQ(later->geometry(), QRect(136, 21, 338, 400));
}

TEST(ControlName, CopyKOfAnArrayIsNameUnderscoreK) {
    EXPECT_EQ(ControlName(QStringLiteral("Text26"), 1), QStringLiteral("Text26_1"));
    EXPECT_EQ(ControlName(QStringLiteral("Text12"), 0), QStringLiteral("Text12_0"));
    EXPECT_EQ(ControlName(QStringLiteral("Text29"), -1), QStringLiteral("Text29")); // a single control
}

TEST(IsVisibleProperty, OnlyTheControlsOwnHidingCounts) {
    QWidget window;
    auto* page = new QWidget(&window);
    auto* shown = new QWidget(page);
    auto* hidden = new QWidget(page);
    hidden->hide();
    // Nothing is on the screen yet: the property is still what the code set.
    EXPECT_TRUE(IsVisibleProperty(shown));
    EXPECT_FALSE(IsVisibleProperty(hidden));
    page->hide(); // as a tab page that is not in view
    EXPECT_TRUE(IsVisibleProperty(shown));
    EXPECT_FALSE(shown->isVisible());
    hidden->show();
    EXPECT_TRUE(IsVisibleProperty(hidden));
}

} // namespace
} // namespace vorlanta::ui
