#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <string_view>

#include "project/ui/ProjectWindowFixture.h"
#include "support/ui/Screenshot.h"
#include "views/ui/GeometryView.h"
#include "views/ui/SourceReportCommands.h"

namespace vorlanta::ui {
namespace {

// The type-of-service box of tab 0 as the user meets it: the window is active, so the box's inline
// completion runs while they type. Two worked-example sources (EIRP 164 W): "Worked" of type "FM" and
// "Untyped" with no type yet. The coefficient after the type: TV PAL 0.7 (114.8 W), TV NTSC 0.6
// (98.4 W), AM 1.25 (205.0 W), any other text 1 (164.0 W).
class TypeOfServiceTest : public test_support::ProjectWindowTest {
protected:
    void SetUp() override {
        ProjectWindowTest::SetUp();
        test::ProjectBuilder builder(0);
        test_support::WorkedExampleLine(builder);
        test_support::WorkedExampleSource(builder.AddSource(QStringLiteral("Worked"), 1))
            .Set("TypeSystem", QStringLiteral("FM"));
        test_support::WorkedExampleSource(builder.AddSource(QStringLiteral("Untyped"), 2))
            .Set("TypeSystem", db::Value());
        open(builder);
        clickRow(grid("DBGrid1"), 0);
        ASSERT_EQ(text("Text8_0"), QStringLiteral("164.0"));
        session().MarkSaved();
    }

    QComboBox* combo() const { return control<QComboBox>(QStringLiteral("Combo1_0")); }
    QString stored() const {
        const db::Value value = field("TypeSystem");
        return value.isNull() ? QStringLiteral("<Null>") : value.toString();
    }
    // Clicks into the box's text and selects it all, as a user does before typing over it.
    void clickIntoTheBox() {
        QTest::mouseClick(combo()->lineEdit(), Qt::LeftButton);
        ASSERT_TRUE(combo()->lineEdit()->hasFocus());
        QTest::keyClick(combo()->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    }
    // Opens the list with the box's arrow and clicks the entry.
    void pick(const QString& entry) {
        QStyleOptionComboBox option;
        option.initFrom(combo());
        option.editable = true;
        option.subControls = QStyle::SC_All;
        const QRect arrow =
            combo()->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo());
        QTest::mouseClick(combo(), Qt::LeftButton, {}, arrow.center());
        QAbstractItemView* list = combo()->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
        const int row = combo()->findText(entry);
        ASSERT_GE(row, 0) << entry.toStdString();
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        // The list ignores a release that follows its opening too soon, as a double click would be.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_FALSE(list->isVisible());
    }
    // Leaves the box by a click into another box of the tab.
    void clickAnotherBox() {
        QTest::mouseClick(box(QStringLiteral("Text2_0")), Qt::LeftButton);
        ASSERT_EQ(focused(), box(QStringLiteral("Text2_0")));
    }
};

// Whatever the box shows when it is left is the source's type: picked, typed, completed by the box, or
// matching no entry; leaving by Enter or by a click; the results follow it at once.
TEST_F(TypeOfServiceTest, WhatTheBoxShowsWhenLeftIsStoredAndComputed) {
    pick(QStringLiteral("TV PAL"));
    clickAnotherBox();
    EXPECT_EQ(combo()->currentText().toStdString(), QStringLiteral("TV PAL").toStdString());
    EXPECT_EQ(stored().toStdString(), QStringLiteral("TV PAL").toStdString());
    EXPECT_EQ(text("Text8_0").toStdString(), QStringLiteral("114.8").toStdString());
    EXPECT_TRUE(session().HasUnsavedChanges());

    struct Case {
        const char* typed;
        bool enter; // leave by Enter, else by a click into another box
        const char* shown;
        const char* eirpAfterService; // Text8_0
    };
    const Case cases[] = {
        {"AM", false, "AM", "205.0"},                  // "A" completes to "AM", "M" types over it
        {"TV N", true, "TV NTSC", "98.4"},             // completed by the box, then Enter
        {"TV X", false, "TV X", "164.0"},              // starts like entries, ends as none of them
        {"Mobile link", true, "Mobile link", "164.0"}, // no entry at all
        {"tv pal", false, "TV PAL", "114.8"},          // the box takes the entry, whatever the case
        {"TV SECAM", true, "TV SECAM", "114.8"},       // typed out in full
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        clickIntoTheBox();
        QTest::keyClicks(combo()->lineEdit(), QString::fromLatin1(c.typed));
        if (c.enter) {
            QTest::keyClick(combo()->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(focused(), box(QStringLiteral("Text1_0")));
        } else {
            clickAnotherBox();
        }
        EXPECT_EQ(combo()->currentText().toStdString(), QString::fromLatin1(c.shown).toStdString());
        EXPECT_EQ(stored().toStdString(), QString::fromLatin1(c.shown).toStdString());
        EXPECT_EQ(text("Text8_0").toStdString(), QString::fromLatin1(c.eirpAfterService).toStdString());
        EXPECT_EQ(combo()->count(), 11); // a typed type is not added to the list
        if (std::string_view(c.typed) == "Mobile link")
            test::SaveScreenshot(*form, QStringLiteral("Form1-typed-type-of-service.png"));
    }
}

// A type typed into a source that had none stays with it: the box shows it again when the source is
// selected again.
TEST_F(TypeOfServiceTest, ATypeTypedIntoANewSourceStaysWithIt) {
    clickRow(grid("DBGrid1"), 1);
    ASSERT_EQ(combo()->currentText(), QString());
    ASSERT_EQ(stored().toStdString(), QStringLiteral("<Null>").toStdString());
    clickIntoTheBox();
    QTest::keyClicks(combo()->lineEdit(), QStringLiteral("DECT"));
    QTest::keyClick(combo()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(stored().toStdString(), QStringLiteral("DECT").toStdString());

    clickRow(grid("DBGrid1"), 0);
    EXPECT_EQ(combo()->currentText().toStdString(), QStringLiteral("FM").toStdString());
    clickRow(grid("DBGrid1"), 1);
    EXPECT_EQ(combo()->currentText().toStdString(), QStringLiteral("DECT").toStdString());
    EXPECT_EQ(stored().toStdString(), QStringLiteral("DECT").toStdString());
    EXPECT_EQ(text("Text8_0").toStdString(), QStringLiteral("164.0").toStdString());
}

// TypeSystem holds 25 characters: the box takes no more, and what it shows is what is stored.
TEST_F(TypeOfServiceTest, TheBoxKeepsAtMostTwentyFiveCharacters) {
    clickIntoTheBox();
    QTest::keyClicks(combo()->lineEdit(), QStringLiteral("Private mobile radio in the 400 MHz band"));
    QTest::keyClick(combo()->lineEdit(), Qt::Key_Return);
    const QString first25 = QStringLiteral("Private mobile radio in t");
    EXPECT_EQ(combo()->currentText().toStdString(), first25.toStdString());
    EXPECT_EQ(stored().toStdString(), first25.toStdString());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
}

// Focus that merely passes through the box, or a pick of the entry it already shows, changes nothing:
// closing then asks no question.
TEST_F(TypeOfServiceTest, ABoxLeftUnchangedStoresNothing) {
    clickIntoTheBox();
    clickAnotherBox();
    QTest::mouseClick(combo()->lineEdit(), Qt::LeftButton);
    QTest::keyClick(combo()->lineEdit(), Qt::Key_Return);
    pick(QStringLiteral("FM"));
    clickAnotherBox();
    EXPECT_EQ(stored().toStdString(), QStringLiteral("FM").toStdString());
    EXPECT_EQ(text("Text8_0").toStdString(), QStringLiteral("164.0").toStdString());
    EXPECT_FALSE(session().HasUnsavedChanges());
    const std::size_t dialogsBefore = dialogs.shown().size();
    EXPECT_TRUE(form->close()); // an unexpected "Save changes to the project?" fails the test
    EXPECT_EQ(dialogs.shown().size(), dialogsBefore);
    form.reset();
}

// The printed page of the source gives the type the box stored.
TEST_F(TypeOfServiceTest, TheReportGivesTheStoredType) {
    clickIntoTheBox();
    QTest::keyClicks(combo()->lineEdit(), QStringLiteral("TV S"));
    clickAnotherBox();
    ASSERT_EQ(stored().toStdString(), QStringLiteral("TV SECAM").toStdString());

    SourceReportCommands& reports = form->Controls().Picture1->Reports();
    QPrinter& printer = reports.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir(QString::fromStdString(home.path().string()))
                                  .absoluteFilePath(QStringLiteral("TypeOfService.pdf")));
    std::vector<SourceReportValues> pages;
    reports.SetPagePrinted([&pages](const SourceReportValues& page) { pages.push_back(page); });
    dialogs.push(UserDialogs::Answer::Ok);
    form->Controls().eprint2->trigger();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].TypeSystem, QStringLiteral("TV SECAM"));
    EXPECT_EQ(pages[0].Text8, QStringLiteral("114.8"));
}

} // namespace
} // namespace vorlanta::ui
