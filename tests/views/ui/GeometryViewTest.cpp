#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "app/ui/Form1.h"
#include "platform/gui/PainterCanvas.h"
#include "platform/ui/RecordsetTableModel.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "views/ui/GeometryView.h"
#include "views/ui/SourceReportCommands.h"

namespace vorlanta::ui {
namespace {

using Answer = UserDialogs::Answer;

QString OutputFolder() {
    const QString folder = qEnvironmentVariable("VORLANTA_SCREENSHOT_DIR", QDir::currentPath());
    QDir().mkpath(folder);
    return folder;
}

// Records the entry points of the main window that ran.
struct EntryPoints : Form1HookObserver {
    QStringList reachedNames;
    void reached(std::string_view entryPoint) override {
        reachedNames << QString::fromUtf8(entryPoint.data(), static_cast<qsizetype>(entryPoint.size()));
    }
};

// A main window with a project of three sources open:
//   Source 1 at (20, 10), azimuth 90, antenna 30 m, with an embedded two-cut pattern;
//   Source 2 at (-10, 0), antenna 40 m, no pattern;
//   Source 3 at (0, 0), antenna 20 m, with an embedded three-dimensional pattern F = (PHI + THETA) / 1000;
// the calculation line from (-40, 0) towards (40, 0), observation height 2 m, every point 20 m along it.
class GeometryViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ProjectBuilder builder(3);
        builder.source(0).Set("OdlX", 20.0f).Set("OdlY", 10.0f).Set("Azymut", 90.0f).Set("hant", 30.0f);
        builder.source(0).WithPattern(test::TwoCutPattern([](int record) {
            const double degrees = record <= 360 ? record : record - 361;
            return static_cast<float>(0.2 + 0.8 * std::fabs(std::cos(degrees * M_PI / 360.0)));
        }));
        builder.source(1).Set("OdlX", -10.0f).Set("OdlY", 0.0f).Set("hant", 40.0f);
        builder.source(2).Set("OdlX", 0.0f).Set("OdlY", 0.0f).Set("hant", 20.0f);
        builder.source(2).WithPattern(
            test::ThreeDPattern([](int phi, int theta) { return 0.001f * static_cast<float>(phi + theta); }));
        builder.SetGeneral("Pkt1X", -40.0f).SetGeneral("Pkt1Y", 0.0f).SetGeneral("Pkt2X", 40.0f);
        builder.SetGeneral("Pkt2Y", 0.0f).SetGeneral("PointHeight", 2.0f);
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        const std::filesystem::path path = state.Settings.WorkingDirectory / "Views.exp";
        ASSERT_TRUE(path.is_absolute());
        builder.Write(path, state.Settings.DatabasePassword);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        dialogs.push(QString::fromStdString(path.string()));
        item("eOpen")->trigger();
        ASSERT_TRUE(form->Project().Session().IsOpen());
        ASSERT_EQ(form->Project().Session().RowCount(), 3);
        ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    }
    void TearDown() override {
        form->SetHookObserver(nullptr);
        form->Project().Session().MarkSaved();
        form.reset();
    }

    QAction* item(const char* name) const {
        return form->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    GeometryView& picture() const { return *form->Controls().Picture1; }
    SourceReportCommands& reports() const { return picture().Reports(); }
    ProjectSession& session() const { return form->Project().Session(); }
    void select(int row) { form->Project().SourcesModel().setCurrentRow(row); }
    void showTab(int tab) { form->Controls().SSTab1->setCurrentIndex(tab); }
    // Pages go to a PDF file in the output folder, A4 with the whole sheet as the drawing area.
    QString printTo(const QString& name) {
        QPrinter& printer = reports().Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        const QString path = QDir(OutputFolder()).absoluteFilePath(name);
        QFile::remove(path);
        printer.setOutputFileName(path);
        reports().SetPagePrinted([this](const SourceReportValues& page) { pages.push_back(page); });
        return path;
    }

    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
    std::vector<SourceReportValues> pages;
};

QColor Pixel(const QImage& image, int x, int y) {
    return image.pixelColor(x, y);
}

// Picture1 as a user sees it on the third tab: the source, the calculation line's points in both views,
// the antenna; the picture stays in the build folder.
TEST_F(GeometryViewTest, Picture1ShowsTheSourceAndTheLine) {
    showTab(2);
    ASSERT_TRUE(picture().LastDrawingHadPattern());
    const GeometryViewsResult& drawn = picture().LastDrawing();
    EXPECT_FLOAT_EQ(drawn.top.TopViewRange, 60); // E = 3 x 20 = 60
    EXPECT_EQ(drawn.side.facing, 1);
    EXPECT_FLOAT_EQ(state.Project.MaxSourceHeight, 40);
    test::SaveScreenshot(picture(), QStringLiteral("GeometryView-Picture1.png"));
    test::SaveScreenshot(*form, QStringLiteral("GeometryView-Form1-tab2.png"));

    const QImage image = picture().image();
    ASSERT_EQ(image.size(), QSize(647, 593));
    // Top view at 2000 / 60 twips a metre: the source (20, 10) at twips (2666.7, 1666.7), pixel (178, 111);
    // P1 (-40, 0) at (44, 133) magenta, P2 (40, 0) at (222, 133) green.
    EXPECT_EQ(Pixel(image, 178, 111), QColor(255, 0, 0));
    EXPECT_EQ(Pixel(image, 44, 133), QColor(255, 0, 255));
    EXPECT_EQ(Pixel(image, 222, 133), QColor(0, 255, 0));
    // Side view at 87.5 twips a metre (H 40 m): the points 40 m either side at x 1350 and 8350 twips
    // (pixels 90 and 557), 2 m high at y 8025 (535); the antenna 20 m along the line, 30 m high
    // (6600, 5575), pixel (440, 372), black.
    EXPECT_EQ(Pixel(image, 90, 535), QColor(255, 0, 255));
    EXPECT_EQ(Pixel(image, 557, 535), QColor(0, 255, 0));
    EXPECT_EQ(Pixel(image, 440, 368), QColor(0, 0, 0));
    // The ground line at 8200 twips, pixel row 547; white far from everything.
    EXPECT_EQ(Pixel(image, 300, 547), QColor(0, 0, 0));
    EXPECT_EQ(Pixel(image, 640, 20), QColor(255, 255, 255));
}

TEST_F(GeometryViewTest, RedrawRepairsEmptyPlacementFieldsAndTheHeightSpan) {
    showTab(2);
    select(2);
    for (const char* name : {"OdlX", "OdlY", "Azymut", "KierObl", "hodb"})
        session().SetField(QString::fromLatin1(name), db::Value());
    state.Project.MaxSourceHeight = 999;
    form->RysujGeom();
    for (const char* name : {"OdlX", "OdlY", "Azymut", "KierObl", "hodb"}) {
        const db::Value value = session().Field(QString::fromLatin1(name));
        EXPECT_FALSE(value.isNull()) << name;
        EXPECT_EQ(value.toFloat(), 0.0f) << name;
    }
    EXPECT_FLOAT_EQ(state.Project.MaxSourceHeight, 40);
    EXPECT_NEAR(picture().LastDrawing().side.xF, 4850, 1e-6); // the source at the origin
}

// A three-dimensional pattern is drawn from its cuts: the horizon for the top view, PHI 0 and 180 for
// the side view, the plotted cut kept for the pattern window.
TEST_F(GeometryViewTest, ThreeDimensionalPatternDrawsItsCuts) {
    showTab(2);
    select(2);
    form->RysujGeom();
    ASSERT_TRUE(picture().LastDrawingHadPattern());
    const PatternMemory& pattern = state.CurrentPattern;
    EXPECT_FLOAT_EQ(pattern.HrpChartValues[45], 0.001f * 135);             // F(45, 90)
    EXPECT_FLOAT_EQ(pattern.VrpChartValues[270], 0.0f);                    // F(0, 0), straight up
    EXPECT_FLOAT_EQ(pattern.VrpChartValues[90], 0.001f * 360);             // F(180, 180), straight down
    EXPECT_FLOAT_EQ(pattern.VrpChartValues[269], 0.001f * 181);            // F(180, 1)
    EXPECT_FLOAT_EQ(state.PatternWindow.VrpPlotValues[180], 0.001f * 360); // plotted straight down
    test::SaveScreenshot(picture(), QStringLiteral("GeometryView-Picture1-3D.png"));
}

// A pattern file that is neither embedded nor found: drawn without the pattern. The selection of the
// source tells of it once; redraws say nothing more.
TEST_F(GeometryViewTest, MissingPatternIsToldOncePerSelection) {
    dialogs.setAnswerMessagesWithOk(true);
    showTab(2);
    select(1);
    session().SetField(QStringLiteral("VRPfile"), db::Value(QStringLiteral("missing.vlp")));
    select(0);
    select(1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("missing.vlp")));
    form->RysujGeom();
    form->RysujGeom();
    EXPECT_FALSE(picture().LastDrawingHadPattern());
    EXPECT_EQ(picture().LastDrawing().side.facing, 1);
    EXPECT_EQ(dialogs.messages().size(), 1);

    // The lookup the views make is a silent one.
    std::vector<int> messageFlags;
    picture().SetPatternFiles({[&](QString&, int showMessage) {
                                   messageFlags.push_back(showMessage);
                                   return false;
                               },
                               {}});
    form->RysujGeom();
    EXPECT_EQ(messageFlags, std::vector<int>{0});
}

// "Radiating source ...": one page of the first tab as it stands, no recalculation; the PDF and a picture
// of the page stay in the build folder.
TEST_F(GeometryViewTest, RadiatingSourcePrintsOnePageWithoutRecalculating) {
    const QString pdf = printTo(QStringLiteral("SourceReport-page.pdf"));
    EntryPoints entries;
    form->SetHookObserver(&entries);
    dialogs.push(Answer::Ok);
    item("eprint2")->trigger();
    EXPECT_EQ(entries.reachedNames, QStringList{QStringLiteral("eprint2_Click")});
    ASSERT_EQ(pages.size(), 1u);
    const SourceReportValues& page = pages[0];
    EXPECT_EQ(page.SystemName, QStringLiteral("Source 1"));
    EXPECT_EQ(page.Text7, form->Controls().Text7[0]->text());
    // The point 20 m along the line from (-40, 0) is (-20, 0): 41.23 m from the source's foot, 28 m lower.
    EXPECT_EQ(page.Text16, QStringLiteral("49.84"));
    EXPECT_EQ(page.Text12, QStringLiteral("30"));
    EXPECT_TRUE(dialogs.allRepliesUsed());

    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << pdf.toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page/") +
                  bytes.count("/Type /Page "),
              1);

    // The same page at 96 dots per inch: the top rule from xL to xR at yT, the title's ink above it.
    const QImage sheet = PaintedImage(794, 1123, [&](Canvas& canvas) {
        DrawSourceReport(canvas, page, NationalVariant::EN, QDate::currentDate());
    });
    ASSERT_TRUE(sheet.save(QDir(OutputFolder()).absoluteFilePath(QStringLiteral("SourceReport-page.png"))));
    const int ruleY = static_cast<int>(std::lround(1123 * 15 * 2 / 29.7 / 15)); // yT in pixels
    EXPECT_EQ(sheet.pixelColor(400, ruleY), QColor(0, 0, 0));
    EXPECT_EQ(sheet.pixelColor(40, ruleY), QColor(255, 255, 255)); // left of xL
    EXPECT_EQ(sheet.pixelColor(400, ruleY + 3), QColor(255, 255, 255));
}

TEST_F(GeometryViewTest, ProjectPrintsEverySourceWithItsOwnValues) {
    printTo(QStringLiteral("SourceReport-project.pdf"));
    showTab(2);
    select(1);
    dialogs.push(Answer::Ok);
    item("ePrint1")->trigger();
    ASSERT_EQ(pages.size(), 3u);
    const char* names[] = {"Source 1", "Source 2", "Source 3"};
    // From an antenna h m high at (x, y) to the point (-20, 0) 2 m high: sqrt((x + 20)^2 + y^2 + (h - 2)^2).
    const char* distances[] = {"49.84", "39.29", "26.91"};
    const char* heights[] = {"30", "40", "20"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(pages[i].SystemName, QString::fromLatin1(names[i]));
        EXPECT_EQ(pages[i].Text16, QString::fromLatin1(distances[i])) << names[i];
        EXPECT_EQ(pages[i].Text12, QString::fromLatin1(heights[i])) << names[i];
        EXPECT_EQ(pages[i].Text47, QStringLiteral("2"));
        EXPECT_NE(pages[i].Text17, QString()) << names[i];
    }
    EXPECT_NE(pages[0].Text11, pages[1].Text11); // Source 1 through its pattern, Source 2 typed factors
    EXPECT_EQ(session().CurrentPosition(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
}

TEST_F(GeometryViewTest, CancelPrintsNothingAndSaysNothing) {
    const QString pdf = printTo(QStringLiteral("SourceReport-cancelled.pdf"));
    select(1);
    for (const char* command : {"ePrint1", "eprint2"}) {
        dialogs.push(test::ScriptedUserDialogs::Cancel{});
        item(command)->trigger();
    }
    EXPECT_TRUE(pages.empty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(session().CurrentPosition(), 1);
    // The two print dialogs by their titles.
    QStringList titles;
    for (const auto& shown : dialogs.shown())
        if (shown.kind == test::ScriptedUserDialogs::Shown::Kind::Print)
            titles << shown.title;
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Print project"), QStringLiteral("Print radiating source")}));
}

TEST_F(GeometryViewTest, PrintFailureIsReported) {
    printTo(QStringLiteral("SourceReport-failed.pdf"));
    dialogs.push(test::ScriptedUserDialogs::Fail{QStringLiteral("The printer is not ready")});
    dialogs.setAnswerMessagesWithOk(true);
    item("ePrint1")->trigger();
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Error - The printer is not ready")});
}

} // namespace
} // namespace vorlanta::ui
