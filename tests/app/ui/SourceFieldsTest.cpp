#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "app/ui/Form1.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RecordsetTableModel.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

// A started main window with a new project (one source, all zero) in a fresh working folder.
class SourceFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        dialogs.push(QString::fromStdString((state.Settings.WorkingDirectory / "Fields.exp").string()));
        form->menuBar()->findChild<QAction*>(QStringLiteral("eNew"))->trigger();
        ASSERT_TRUE(form->Project().Session().IsOpen());
    }
    void TearDown() override {
        form->Project().Session().MarkSaved();
        form.reset();
    }

    QLineEdit* box(const QString& name) const {
        if (auto* found = form->findChild<QLineEdit*>(name))
            return found;
        throw std::runtime_error("no box " + name.toStdString());
    }
    QLabel* label(const QString& name) const { return form->findChild<QLabel*>(name); }
    QWidget* focused() const { return QApplication::focusWidget(); }
    QString focusedName() const { return focused() ? focused()->objectName() : QString(); }
    void showTab(int tab) { form->Controls().SSTab1->setCurrentIndex(tab); }

    // Clicks into the box, replaces its text by typing and presses Enter.
    void typeInto(const QString& name, const QString& text) {
        QLineEdit* target = box(name);
        QTest::mouseClick(target, Qt::LeftButton);
        ASSERT_EQ(focused(), target) << name.toStdString();
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Backspace);
        QTest::keyClicks(target, text);
        QTest::keyClick(target, Qt::Key_Return);
    }
    db::Value field(const char* name) const {
        return form->Project().Session().Field(QString::fromLatin1(name));
    }
    db::Value general(const char* name) const {
        return form->Project().Session().GeneralField(QString::fromLatin1(name));
    }

    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
};

// The worked example, typed box by box with Enter, shows its hand-worked results on tab 0.
TEST_F(SourceFieldsTest, WorkedExampleTypedFieldByField) {
    showTab(2);
    typeInto(QStringLiteral("Text47"), QStringLiteral("2"));
    showTab(0);
    const std::pair<const char*, const char*> typed[] = {
        {"Text1_0", "100"},  {"Text9_0", "0"},    {"Text10_0", "1"}, {"Text12_0", "2"},
        {"Text14_0", "100"}, {"Text22_0", "100"}, {"Text23_0", "1"},
    };
    for (const auto& [name, text] : typed)
        typeInto(QString::fromLatin1(name), QString::fromLatin1(text));
    QTest::mouseClick(box(QStringLiteral("Text2_0")), Qt::LeftButton); // leaves the last box

    const std::pair<const char*, const char*> expected[] = {
        {"Text5_0", "0.00"},   {"Text7_0", "164.0"},   {"Text8_0", "164.0"},  {"Text39_0", "100.0"},
        {"Text9_0", "0.0000"}, {"Text10_0", "1.0000"}, {"Text11_0", "1.000"}, {"Text17_0", "704.00"},
        {"Text18_0", "1.315"}, {"Text28_0", "1.867"},  {"Text19_0", "2.51"},  {"Text20_0", "1.15"},
        {"Text24_0", "3.00"},  {"Text25_0", "3.00"},   {"Text26_0", "8.99"},  {"Text30_0", "2.14"},
        {"Text31_0", "28.00"}, {"Text32_0", "2.00"},   {"Text33_0", "61.00"}, {"Text34_0", "10.00"},
        {"Text35_0", "0.07"},  {"Text36_0", "0.07"},   {"Text37_0", "0.01"},  {"Text38_0", "0.01"},
        {"Text40_0", ""},      {"Text42_0", ""},       {"Text15_0", "90.0"},  {"Text16_0", "100.00"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(box(QString::fromLatin1(name))->text(), QString::fromLatin1(text)) << name;
    const Form1Controls& c = form->Controls();
    EXPECT_EQ(label(QStringLiteral("Label80_0"))->text(), QStringLiteral("[W]"));
    EXPECT_EQ(label(QStringLiteral("Label37_0"))->text(), QStringLiteral("[mV/m]"));
    EXPECT_EQ(label(QStringLiteral("Label38_0"))->text(), QStringLiteral("[mW/m  ]"));
    EXPECT_EQ(label(QStringLiteral("Label54_0"))->text(), QStringLiteral("[mA/m]"));
    EXPECT_TRUE(IsVisibleProperty(c.Frame4[0]));
    EXPECT_FALSE(IsVisibleProperty(c.Frame7[0]));
    EXPECT_FALSE(IsVisibleProperty(c.Frame12));

    // The inputs are in the working copy.
    EXPECT_FLOAT_EQ(field("Pnad").toFloat(), 100.0f);
    EXPECT_FLOAT_EQ(field("hant").toFloat(), 2.0f);
    EXPECT_FLOAT_EQ(field("OdlPoziom").toFloat(), 100.0f);
    EXPECT_FLOAT_EQ(field("Fnad").toFloat(), 100.0f);
    EXPECT_FLOAT_EQ(field("MaxSizeAntenna").toFloat(), 1.0f);
    EXPECT_FLOAT_EQ(field("Vteta").toFloat(), 1.0f);
    EXPECT_FLOAT_EQ(general("PointHeight").toFloat(), 2.0f);
    EXPECT_NEAR(field("ERP").toDouble(), 164.0, 1e-4);
    EXPECT_NEAR(field("FM_E").toDouble(), 0.704, 1e-6);
    ASSERT_EQ(state.Project.SourceAntennaHeights.size(), 1u);
    EXPECT_FLOAT_EQ(state.Project.SourceAntennaHeights[0], 2.0f);
    EXPECT_FLOAT_EQ(state.Project.MaxSourceHeight, 2.0f);

    test::SaveScreenshot(*form, QStringLiteral("Form1WorkedExample.png"));
}

// Enter moves on with the whole text of the next box selected; result boxes take no key; the filter
// turns "," into "." and drops letters.
TEST_F(SourceFieldsTest, KeyFamilies) {
    typeInto(QStringLiteral("Text1_0"), QStringLiteral("12,5x"));
    EXPECT_EQ(box(QStringLiteral("Text1_0"))->text(), QStringLiteral("12.5"));
    EXPECT_EQ(focusedName(), QStringLiteral("Text2_0"));
    EXPECT_EQ(box(QStringLiteral("Text2_0"))->selectedText(), box(QStringLiteral("Text2_0"))->text());

    // Enter in an empty box writes "0".
    QLineEdit* loss = box(QStringLiteral("Text2_0"));
    loss->clear();
    QTest::keyClick(loss, Qt::Key_Return);
    EXPECT_EQ(loss->text(), QStringLiteral("0"));
    EXPECT_EQ(focusedName(), QStringLiteral("Text3_0"));
    EXPECT_FLOAT_EQ(field("Pnad").toFloat(), 12.5f);

    // A result box: any key moves on and the text stays.
    QLineEdit* e = box(QStringLiteral("Text17_0"));
    const QString before = e->text();
    e->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(e, QStringLiteral("9"));
    EXPECT_EQ(e->text(), before);
    EXPECT_EQ(focusedName(), QStringLiteral("Text18_0"));

    // The pattern file box and the limits file box take no key.
    QLineEdit* file = box(QStringLiteral("Text53"));
    file->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(file, QStringLiteral("abc"));
    EXPECT_TRUE(file->text().isEmpty());

    // The comments: at 255 characters a letter is refused, Backspace deletes, Enter moves to Combo1_0.
    QLineEdit* comments = box(QStringLiteral("Text29"));
    comments->setFocus(Qt::TabFocusReason);
    comments->setText(QString(255, QLatin1Char('a')));
    QTest::keyClick(comments, Qt::Key_B);
    EXPECT_EQ(comments->text().length(), 255);
    QTest::keyClick(comments, Qt::Key_Backspace);
    EXPECT_EQ(comments->text().length(), 254);
    QTest::keyClick(comments, Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("Combo1_0"));
    EXPECT_EQ(field("Description").toString().length(), 254);

    // Several signs and points: the box keeps what the filter allows, Liczba reads what it can.
    typeInto(QStringLiteral("Text3_0"), QStringLiteral("5-3..2"));
    EXPECT_FLOAT_EQ(field("DlugFid").toFloat(), 5.0f);

    // A number no Single holds: "Error - ..." and the field keeps its value.
    dialogs.push(UserDialogs::Answer::Ok);
    typeInto(QStringLiteral("Text4_0"), QStringLiteral("1") + QString(60, QLatin1Char('0')));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - ")));
    EXPECT_FLOAT_EQ(field("TluDod").toFloat(), 0.0f);
}

// The power pair and the gain pair convert into each other.
TEST_F(SourceFieldsTest, ConversionPairs) {
    // An empty ERP with Enter is 1 W of ERP: 1.64 W of EIRP.
    QLineEdit* erp = box(QStringLiteral("Text39_0"));
    QTest::mouseClick(erp, Qt::LeftButton);
    erp->clear();
    QTest::keyClick(erp, Qt::Key_Return);
    EXPECT_NEAR(field("ERP").toDouble(), 1.64, 1e-6);
    EXPECT_EQ(box(QStringLiteral("Text7_0"))->text(), QStringLiteral("1.6"));
    EXPECT_EQ(focusedName(), QStringLiteral("Text7_0"));

    // With no transmitter power an EIRP typed in W survives the whole Enter chain, shown in mW, and is
    // read back in mW.
    typeInto(QStringLiteral("Text7_0"), QStringLiteral("0.82"));
    EXPECT_EQ(focusedName(), QStringLiteral("Text8_0"));
    EXPECT_NEAR(field("ERP").toDouble(), 0.82, 1e-6);
    EXPECT_EQ(box(QStringLiteral("Text7_0"))->text(), QStringLiteral("820.0"));
    EXPECT_EQ(label(QStringLiteral("Label80_0"))->text(), QStringLiteral("[mW]"));
    EXPECT_EQ(box(QStringLiteral("Text39_0"))->text(), QStringLiteral("500.0"));
    for (int step = 0; step < 40; ++step)
        QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_NEAR(field("ERP").toDouble(), 0.82, 1e-6);
    // The user types 900 into the box that shows mW: 0.9 W.
    typeInto(QStringLiteral("Text7_0"), QStringLiteral("900"));
    EXPECT_NEAR(field("ERP").toDouble(), 0.9, 1e-6);

    // The gain: 17.157 dBi is 15.017 dBd, and 15.02 once the dBd box is left.
    typeInto(QStringLiteral("Text30_0"), QStringLiteral("17.157"));
    EXPECT_EQ(focusedName(), QStringLiteral("Text6_0"));
    EXPECT_NEAR(field("ZyskMax").toDouble(), 15.017, 1e-5);
    EXPECT_EQ(box(QStringLiteral("Text6_0"))->text(), QStringLiteral("15.02"));
    QTest::keyClick(focused(), Qt::Key_Return); // any key in Text6 moves on to Text39
    EXPECT_EQ(focusedName(), QStringLiteral("Text39_0"));
    EXPECT_NEAR(field("ZyskMax").toDouble(), 15.02, 1e-5);
    EXPECT_EQ(box(QStringLiteral("Text30_0"))->text(), QStringLiteral("17.16"));

    // A click from the dBi box into Text1 leaves the focus in the dBd box.
    QLineEdit* dbi = box(QStringLiteral("Text30_0"));
    QTest::mouseClick(dbi, Qt::LeftButton);
    QTest::mouseClick(box(QStringLiteral("Text1_0")), Qt::LeftButton);
    EXPECT_EQ(focusedName(), QStringLiteral("Text6_0"));
}

// "Execution of calculation is required" after a changed placement or line value, not after leaving one
// unchanged; the height and distance boxes keep the per-source tables.
TEST_F(SourceFieldsTest, StaleResultsLabelAndPlacementTables) {
    QLabel* stale = form->Controls().Label126;
    showTab(2);
    const char* boxes[] = {"Text48", "Text49", "Text50", "Text21", "Text54", "Text55",
                           "Text56", "Text44", "Text45", "Text46", "Text47"};
    for (const char* name : boxes) {
        stale->hide();
        QLineEdit* b = box(QString::fromLatin1(name));
        // Unchanged: clicked into and left.
        QTest::mouseClick(b, Qt::LeftButton);
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_FALSE(IsVisibleProperty(stale)) << name << " unchanged";
        typeInto(QString::fromLatin1(name), QStringLiteral("0.1"));
        QTest::mouseClick(box(QStringLiteral("Text48")) == b ? box(QStringLiteral("Text49"))
                                                             : box(QStringLiteral("Text48")),
                          Qt::LeftButton);
        EXPECT_TRUE(IsVisibleProperty(stale)) << name << " changed";
        stale->hide();
        // 0.1 again: single precision gives the same stored value, no change.
        typeInto(QString::fromLatin1(name), QStringLiteral("0.1"));
        QTest::mouseClick(box(QStringLiteral("Text48")) == b ? box(QStringLiteral("Text49"))
                                                             : box(QStringLiteral("Text48")),
                          Qt::LeftButton);
        EXPECT_FALSE(IsVisibleProperty(stale)) << name << " same value";
    }
    EXPECT_FLOAT_EQ(general("Pkt1X").toFloat(), 0.1f);
    EXPECT_FLOAT_EQ(field("Azymut").toFloat(), 0.1f);
    // Enter in Text46 ends on the line-calculation button.
    QTest::mouseClick(box(QStringLiteral("Text46")), Qt::LeftButton);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(focusedName(), QStringLiteral("Command12"));

    // The height: a new value shows the label and updates the tables; the downtilt of tab 2 does not.
    stale->hide();
    typeInto(QStringLiteral("Text12_2"), QStringLiteral("35"));
    EXPECT_EQ(focusedName(), QStringLiteral("Text13_2"));
    EXPECT_TRUE(IsVisibleProperty(stale));
    EXPECT_FLOAT_EQ(state.Project.SourceAntennaHeights.at(0), 35.0f);
    EXPECT_FLOAT_EQ(state.Project.MaxSourceHeight, 35.0f);
    stale->hide();
    typeInto(QStringLiteral("Text13_2"), QStringLiteral("4"));
    EXPECT_EQ(focusedName(), QStringLiteral("Text50"));
    EXPECT_FLOAT_EQ(field("Downtilt").toFloat(), 4.0f);
    EXPECT_FALSE(IsVisibleProperty(stale));
    typeInto(QStringLiteral("Text14_2"), QStringLiteral("42"));
    EXPECT_EQ(focusedName(), QStringLiteral("Text47"));
    EXPECT_FLOAT_EQ(state.Project.SourceHorizontalDistances.at(0), 42.0f);
    EXPECT_FALSE(IsVisibleProperty(stale));
    // On tab 0 the downtilt shows it.
    showTab(0);
    typeInto(QStringLiteral("Text13_0"), QStringLiteral("6"));
    EXPECT_TRUE(IsVisibleProperty(stale));
}

// A number longer than its box shows its start, and the whole number is in the tool tip.
TEST_F(SourceFieldsTest, LongNumbersAreNeverMisread) {
    typeInto(QStringLiteral("Text1_0"), QStringLiteral("10000000"));
    QTest::mouseClick(box(QStringLiteral("Text2_0")), Qt::LeftButton);
    QLineEdit* eirp = box(QStringLiteral("Text7_0"));
    EXPECT_EQ(eirp->text(), QStringLiteral("16400000.0"));
    EXPECT_EQ(eirp->cursorPosition(), 0);
    EXPECT_EQ(eirp->toolTip(), QStringLiteral("16400000.0"));
    const QPixmap shot = eirp->grab();
    EXPECT_FALSE(shot.isNull());
}

} // namespace
} // namespace vorlanta::ui
