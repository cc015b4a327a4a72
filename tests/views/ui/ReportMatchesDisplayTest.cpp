#include <QAction>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <vector>

#include "project/ui/ProjectWindowFixture.h"
#include "support/ui/Screenshot.h"
#include "views/ui/GeometryView.h"
#include "views/ui/SourceReportCommands.h"

namespace vorlanta::ui {
namespace {

using PrintToPdf = test::ScriptedUserDialogs::PrintToPdf;

// The text of page `page` (from 1) of a PDF, its blanks made single.
QString PageText(const QString& pdf, int page) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (program.isEmpty()) {
        ADD_FAILURE() << "pdftotext is needed (Debian package poppler-utils)";
        return {};
    }
    const QString number = QString::number(page);
    QProcess process;
    process.start(program,
                  {QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << pdf.toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// The page's values beside the main tab's boxes they copy.
const std::pair<const char*, QString SourceReportValues::*> kBoxes[] = {
    {"Text1_0", &SourceReportValues::Text1},   {"Text2_0", &SourceReportValues::Text2},
    {"Text3_0", &SourceReportValues::Text3},   {"Text4_0", &SourceReportValues::Text4},
    {"Text5_0", &SourceReportValues::Text5},   {"Text30_0", &SourceReportValues::Text30},
    {"Text6_0", &SourceReportValues::Text6},   {"Text7_0", &SourceReportValues::Text7},
    {"Text8_0", &SourceReportValues::Text8},   {"Text9_0", &SourceReportValues::Text9},
    {"Text10_0", &SourceReportValues::Text10}, {"Text11_0", &SourceReportValues::Text11},
    {"Text12_0", &SourceReportValues::Text12}, {"Text47", &SourceReportValues::Text47},
    {"Text14_0", &SourceReportValues::Text14}, {"Text15_0", &SourceReportValues::Text15},
    {"Text16_0", &SourceReportValues::Text16}, {"Text22_0", &SourceReportValues::Text22},
    {"Text17_0", &SourceReportValues::Text17}, {"Text18_0", &SourceReportValues::Text18},
    {"Text28_0", &SourceReportValues::Text28}, {"Text31_0", &SourceReportValues::Text31},
    {"Text32_0", &SourceReportValues::Text32}, {"Text33_0", &SourceReportValues::Text33},
    {"Text34_0", &SourceReportValues::Text34}, {"Text19_0", &SourceReportValues::Text19},
    {"Text20_0", &SourceReportValues::Text20}, {"Text35_0", &SourceReportValues::Text35},
    {"Text37_0", &SourceReportValues::Text37}, {"Text36_0", &SourceReportValues::Text36},
    {"Text38_0", &SourceReportValues::Text38}, {"Text23_0", &SourceReportValues::Text23},
    {"Text24_0", &SourceReportValues::Text24}, {"Text25_0", &SourceReportValues::Text25},
    {"Text26_0", &SourceReportValues::Text26}, {"Text29", &SourceReportValues::Text29},
};
const std::pair<const char*, QString SourceReportValues::*> kUnits[] = {
    {"Label80_0", &SourceReportValues::Label80}, {"Label29_0", &SourceReportValues::Label29},
    {"Label37_0", &SourceReportValues::Label37}, {"Label38_0", &SourceReportValues::Label38},
    {"Label54_0", &SourceReportValues::Label54},
};

// Four sources of the worked example (E = 70.4 / 100 m = 704 mV/m at 100 W) that read differently:
//   "Pattern": an embedded two-cut pattern of 0.5 everywhere;
//   "Lost": a pattern file found nowhere ("n/a" in what needs it);
//   "Near": 1 MHz, so the point 100 m away lies within the validity radius of 299.79 m (suppressed);
//   "Tiny": 1 mW, EIRP 1.64 mW and E 2.23 mV/m (the smaller units).
class ReportMatchesDisplayTest : public test_support::ProjectWindowTest {
protected:
    void SetUp() override {
        test_support::ProjectWindowTest::SetUp();
        test::ProjectBuilder builder(0);
        test_support::WorkedExampleLine(builder);
        test_support::WorkedExampleSource(builder.AddSource(QStringLiteral("Pattern"), 1))
            .WithPattern(test::TwoCutPattern(0.5f));
        test_support::WorkedExampleSource(builder.AddSource(QStringLiteral("Lost"), 2))
            .Set("VRPfile", QStringLiteral("lost.vlp"));
        test_support::WorkedExampleSource(builder.AddSource(QStringLiteral("Near"), 3)).Set("Fnad", 1.0f);
        test_support::WorkedExampleSource(builder.AddSource(QStringLiteral("Tiny"), 4)).Set("Pnad", 0.001f);
        dialogs.setAnswerMessagesWithOk(true);
        open(builder);
        ASSERT_EQ(session().RowCount(), 4);
        reports().SetPagePrinted([this](const SourceReportValues& page) { pages.push_back(page); });
    }
    void TearDown() override {
        reports().SetPagePrinted({});
        test_support::ProjectWindowTest::TearDown();
    }
    SourceReportCommands& reports() const { return form->Controls().Picture1->Reports(); }
    QAction* item(const char* name) const { return form->findChild<QAction*>(QString::fromLatin1(name)); }
    // Every text of the main tab that the page copies, as the user sees it.
    SourceReportValues shown() const {
        SourceReportValues v;
        v.SystemName = session().CurrentSource().SystemName;
        v.TypeSystem = session().CurrentSource().TypeSystem;
        for (const auto& [name, member] : kBoxes)
            v.*member = text(name);
        for (const auto& [name, member] : kUnits)
            v.*member = label(name)->text();
        return v;
    }
    static void ExpectSame(const SourceReportValues& page, const SourceReportValues& boxes) {
        EXPECT_EQ(page.SystemName, boxes.SystemName);
        EXPECT_EQ(page.TypeSystem, boxes.TypeSystem);
        for (const auto& [name, member] : kBoxes)
            EXPECT_EQ(page.*member, boxes.*member) << name;
        for (const auto& [name, member] : kUnits)
            EXPECT_EQ(page.*member, boxes.*member) << name;
    }
    QString pdf(const char* name) const { return QString::fromStdString(file(name).string()); }

    std::vector<SourceReportValues> pages;
};

// Each source as the main tab shows it, printed on its own and within the project: the page copies the
// boxes, and the two prints agree text for text.
TEST_F(ReportMatchesDisplayTest, TheReportPrintsWhatTheMainTabShows) {
    // Every source once, so that the all-sources totals hold every share before they are compared.
    for (int row = 0; row < 4; ++row)
        clickRow(grid("DBGrid1"), row);
    std::vector<SourceReportValues> boxes;
    QStringList alone;
    for (int row = 0; row < 4; ++row) {
        clickRow(grid("DBGrid1"), row);
        boxes.push_back(shown());
        if (row == 1)
            test::SaveScreenshot(*form, QStringLiteral("ReportMatchesDisplay-Form1-missing-pattern.png"));
        const QString page = pdf(("Source" + std::to_string(row) + ".pdf").c_str());
        dialogs.push(PrintToPdf{page});
        item("eprint2")->trigger();
        alone << PageText(page, 1);
    }
    // What the sources show, worked out by hand.
    EXPECT_EQ(boxes[0].Text11, QStringLiteral("0.250")); // 0.5 in both cuts
    EXPECT_EQ(boxes[1].Text17, QStringLiteral("n/a"));
    EXPECT_EQ(boxes[1].Text16, QStringLiteral("100.00")); // the geometry needs no pattern
    EXPECT_EQ(boxes[2].Text17, QString());                // suppressed, not 0
    EXPECT_EQ(boxes[2].Text24, QStringLiteral("299.79"));
    EXPECT_EQ(boxes[3].Text7, QStringLiteral("1.6")); // 1.64 mW
    EXPECT_EQ(boxes[3].Label80, QStringLiteral("[mW]"));
    EXPECT_EQ(boxes[3].Text17, QStringLiteral("2.23")); // 70.4 x sqrt(0.001 / 100) / 100 V/m
    EXPECT_EQ(boxes[3].Label37, QStringLiteral("[mV/m]"));

    ASSERT_EQ(pages.size(), 4u);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(boxes[row].SystemName.toStdString());
        ExpectSame(pages[row], boxes[row]);
    }

    pages.clear();
    const QString project = pdf("Project.pdf");
    dialogs.push(PrintToPdf{project});
    item("ePrint1")->trigger();
    ASSERT_EQ(pages.size(), 4u) << dialogs.messages().join('\n').toStdString();
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(boxes[row].SystemName.toStdString());
        ExpectSame(pages[row], boxes[row]);
        EXPECT_EQ(PageText(project, row + 1), alone[row]);
    }
}

} // namespace
} // namespace vorlanta::ui
