#include <QColor>
#include <QPalette>
#include <QTabBar>
#include <map>
#include <string>

#include "project/ui/ProjectWindowFixture.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/ui/Screenshot.h"

namespace vorlanta::ui {
namespace {

// Counts the entry points that ran.
class Calls : public Form1HookObserver {
public:
    void reached(std::string_view entryPoint) override { ++count[std::string(entryPoint)]; }
    int operator()(const char* entryPoint) const {
        const auto found = count.find(entryPoint);
        return found == count.end() ? 0 : found->second;
    }
    std::map<std::string, int, std::less<>> count;
};

class SourceSelectionTest : public test_support::ProjectWindowTest {
protected:
    QString caption() const { return form->SelectedSourceCaption(); }
    QColor textColour(const char* name) const {
        return box(QString::fromLatin1(name))->palette().color(QPalette::Text);
    }
    Calls calls;
};

// Enter in the source list moves to the next source and from the last to the first; in the orientation
// list it stops at the last. Every move is a selection: tab 1's caption names the source, "&" as typed.
TEST_F(SourceSelectionTest, EnterMovesToTheNextSourceAndWrapsOnlyInTheSourceList) {
    test::ProjectBuilder builder(0);
    builder.AddSource(QStringLiteral("North"), 1);
    builder.AddSource(QStringLiteral("R&D mast"), 2);
    builder.AddSource(QStringLiteral("South"), 3);
    open(builder);
    form->SetHookObserver(&calls);
    QTableView* list = grid("DBGrid1");
    clickRow(list, 0);
    ASSERT_EQ(focused(), list);

    struct Step {
        int currentRow;
        const char* caption;
    };
    for (const Step& step : {Step{1, "Source - R&D mast"}, Step{2, "Source - South"},
                             Step{0, "Source - North"}, Step{1, "Source - R&D mast"}}) {
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(sources().currentRow(), step.currentRow) << step.caption;
        EXPECT_EQ(session().CurrentPosition(), step.currentRow) << step.caption;
        EXPECT_EQ(caption(), QString::fromLatin1(step.caption));
    }
    // The tab shows the name as typed: the "&" is no shortcut mark.
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Source - R&&D mast"));
    EXPECT_EQ(calls("ObliczStrefy"), 4);
    EXPECT_EQ(calls("RysujGeom"), 4); // each move is also the orientation list's selection

    clickTab(2);
    QTableView* orientation = grid("DBGrid3");
    ASSERT_EQ(focused(), orientation);
    QTest::keyClick(orientation, Qt::Key_Return);
    EXPECT_EQ(sources().currentRow(), 2);
    EXPECT_EQ(caption(), QStringLiteral("Source - South"));
    QTest::keyClick(orientation, Qt::Key_Return);
    EXPECT_EQ(sources().currentRow(), 2) << "the orientation list does not wrap";
    EXPECT_EQ(caption(), QStringLiteral("Source - South"));
}

// The source list's focus: with a column other than the name current it hides the fields Description to
// S_01W again, loads the source's pattern and recalculates; with the name column current nothing happens.
TEST_F(SourceSelectionTest, GotFocusRuleOfTheSourceList) {
    test::ProjectBuilder builder(2);
    builder.source(0).WithPattern(test::TwoCutPattern(0.5f));
    open(builder);
    QTableView* list = grid("DBGrid1");
    QWidget* elsewhere = box(QStringLiteral("Text29"));
    form->SetHookObserver(&calls);

    // The name column: nothing.
    list->setCurrentIndex(sources().index(0, 0));
    elsewhere->setFocus(Qt::TabFocusReason);
    state.CurrentPattern.ForgetSource();
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(calls("ObliczStrefy"), 0);
    EXPECT_FALSE(state.CurrentPattern.HoldsPatternOf(1, QStringLiteral("panel1.vlp")));

    // Another column: columns 1 to 24 hidden again, 25 and on left as they are.
    for (int column : {3, 24, 25, 30})
        list->setColumnHidden(column, false);
    list->setCurrentIndex(sources().index(0, 3));
    ASSERT_EQ(list->currentIndex().column(), 3);
    elsewhere->setFocus(Qt::TabFocusReason);
    list->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(calls("ObliczStrefy"), 1);
    EXPECT_TRUE(state.CurrentPattern.HoldsPatternOf(1, QStringLiteral("panel1.vlp")));
    for (int column = 1; column <= 24; ++column)
        EXPECT_TRUE(list->isColumnHidden(column)) << column;
    EXPECT_FALSE(list->isColumnHidden(25));
    EXPECT_FALSE(list->isColumnHidden(30));
    EXPECT_EQ(dialogs.messages(), QStringList());
}

// A pattern embedded in the project is used though its file is found nowhere: no message, the
// pattern's values in the boxes (0.5 V/V in both cuts: HRP 20 log10 0.5 = -6.0206 dB).
TEST_F(SourceSelectionTest, AnEmbeddedPatternIsUsedWithItsFileMissing) {
    test::ProjectBuilder builder(2);
    test_support::WorkedExampleLine(builder);
    test_support::WorkedExampleSource(builder.source(1))
        .Set("VRPfile", QStringLiteral("C:\\Antennas\\gone.vlp"))
        .WithPattern(test::TwoCutPattern(0.5f));
    open(builder);
    EXPECT_EQ(dialogs.messages(), QStringList());

    clickRow(grid("DBGrid1"), 1);
    EXPECT_EQ(dialogs.messages(), QStringList());
    EXPECT_TRUE(state.CurrentPattern.HoldsPatternOf(2, QStringLiteral("C:\\Antennas\\gone.vlp")));
    EXPECT_EQ(text("Text9_0"), QStringLiteral("-6.0206"));
    EXPECT_EQ(text("Text10_0"), QStringLiteral("0.5000"));
    EXPECT_EQ(text("Text11_0"), QStringLiteral("0.250"));
    EXPECT_EQ(text("Text30_0"), QStringLiteral("10.00")); // the pattern's gain
    EXPECT_FALSE(session().HasUnsavedChanges());
}

// A pattern found nowhere: its message once each time its source becomes current, "n/a" in the boxes
// that need the pattern with the file in the tool tip, and the all-sources totals in red naming every
// source they are without, whichever source is current.
TEST_F(SourceSelectionTest, APatternFoundNowhereIsNamedOnceAndItsResultsAreUnavailable) {
    test::ProjectBuilder builder(3);
    test_support::WorkedExampleLine(builder);
    for (int i = 0; i < 3; ++i)
        test_support::WorkedExampleSource(builder.source(i));
    builder.source(1).Set("VRPfile", QStringLiteral("lost.vlp"));
    builder.source(2).Set("VRPfile", QStringLiteral("gone.vl3"));
    dialogs.setAnswerMessagesWithOk(true);
    open(builder);
    ASSERT_EQ(dialogs.messages().size(), 1); // Open's one message naming both
    dialogs.clear();

    // The first source has its pattern; the totals lack the other two.
    EXPECT_EQ(text("Text17_0"), QStringLiteral("704.00"));
    for (const char* all : {"Text36_0", "Text38_0", "Text41_0", "Text43_0"}) {
        EXPECT_EQ(textColour(all), QColor(255, 0, 0)) << all;
        EXPECT_EQ(box(QString::fromLatin1(all))->toolTip(), QStringLiteral("Without: Source 2, Source 3"))
            << all;
    }
    EXPECT_EQ(text("Text36_0"), QStringLiteral("0.07")); // the first source's own share only

    const QString lost = QStringLiteral(
        "File with HRP and VRP not found!\rlost.vlp\rCopy file to Library directory or set VLP/VL3 file");
    QTableView* list = grid("DBGrid1");
    clickRow(list, 1);
    EXPECT_EQ(dialogs.messages(), QStringList{lost});
    for (const char* name :
         {"Text30_0", "Text7_0", "Text8_0", "Text39_0", "Text9_0", "Text10_0", "Text11_0", "Text17_0",
          "Text18_0", "Text28_0", "Text19_0", "Text20_0", "Text35_0", "Text37_0"}) {
        EXPECT_EQ(text(name), QStringLiteral("n/a")) << name;
        EXPECT_EQ(box(QString::fromLatin1(name))->toolTip(),
                  QStringLiteral("Pattern file not found: lost.vlp"))
            << name;
    }
    EXPECT_EQ(text("Text15_0"), QStringLiteral("90.0")); // the geometry needs no pattern
    EXPECT_EQ(text("Text16_0"), QStringLiteral("100.00"));

    // Recalculations and a new look at the same source name nothing again.
    typeInto(QStringLiteral("Text1_0"), QStringLiteral("100"));
    QTest::mouseClick(box(QStringLiteral("Text2_0")), Qt::LeftButton);
    clickTab(2);
    clickTab(0);
    EXPECT_EQ(dialogs.messages(), QStringList{lost});
    EXPECT_EQ(text("Text17_0"), QStringLiteral("n/a"));

    // Back to the first source: computed, and the totals still name the two without their pattern.
    clickRow(list, 0);
    EXPECT_EQ(text("Text17_0"), QStringLiteral("704.00"));
    EXPECT_EQ(box(QStringLiteral("Text36_0"))->toolTip(), QStringLiteral("Without: Source 2, Source 3"));
    // Becoming current once more names the file once more.
    clickRow(list, 1);
    EXPECT_EQ(dialogs.messages(), (QStringList{lost, lost}));
}

// A pattern file that states no readable gain (written before the importers refused such files) is not
// computed with 0 dBi: Open names the source and the file, the results that need the pattern read "n/a"
// with the reason in the tool tip, the stored gain stays, and becoming current names it again.
TEST_F(SourceSelectionTest, APatternFileWithoutAGainIsNamedAndItsResultsAreUnavailable) {
    std::filesystem::create_directories(state.Settings.WorkingDirectory / "Library");
    test::PatternFileBuilder pattern;
    pattern.header.gain = QString();
    pattern.Write3DFile(state.Settings.WorkingDirectory / "Library" / "nogain.vl3");
    test::ProjectBuilder builder(2);
    test_support::WorkedExampleLine(builder);
    for (int i = 0; i < 2; ++i)
        test_support::WorkedExampleSource(builder.source(i));
    builder.source(1).Set("VRPfile", QStringLiteral("nogain.vl3")).Set("ZyskMax", 15.36f);
    dialogs.setAnswerMessagesWithOk(true);
    open(builder);
    const QString named = QStringLiteral(
        "The pattern file states no readable antenna gain, so the results that depend on the pattern are not "
        "computed:\rSource 2: nogain.vl3\rImport the pattern again with its gain in dBi.");
    EXPECT_EQ(dialogs.messages(), QStringList{named});
    dialogs.clear();

    QTableView* list = grid("DBGrid1");
    clickRow(list, 1);
    EXPECT_EQ(dialogs.messages(), QStringList{named});
    for (const char* name : {"Text30_0", "Text7_0", "Text9_0", "Text17_0", "Text35_0"}) {
        EXPECT_EQ(text(name), QStringLiteral("n/a")) << name;
        EXPECT_EQ(box(QString::fromLatin1(name))->toolTip(),
                  QStringLiteral("Pattern file states no readable antenna gain: nogain.vl3"))
            << name;
    }
    EXPECT_FLOAT_EQ(session().Field(QStringLiteral("ZyskMax")).toFloat(), 15.36f);
    EXPECT_FALSE(state.CurrentPattern.HoldsPatternOf(2, QStringLiteral("nogain.vl3")));
    EXPECT_EQ(box(QStringLiteral("Text36_0"))->toolTip(), QStringLiteral("Without: Source 2"));
    test::SaveScreenshot(*form, QStringLiteral("SourceSelection-pattern-without-gain.png"));

    clickRow(list, 0);
    EXPECT_NE(text("Text17_0"), QStringLiteral("n/a"));
    EXPECT_EQ(dialogs.messages().size(), 1);
}

} // namespace
} // namespace vorlanta::ui
