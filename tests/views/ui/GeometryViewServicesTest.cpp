#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

#include "program/AppState.h"
#include "support/TempWorkingDirectory.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "support/ui/TestWindowServices.h"
#include "views/ui/GeometryView.h"
#include "views/ui/SourceReportCommands.h"

namespace vorlanta::ui {
namespace {

// The geometry views and the print commands with only the services a window receives: a project of two
// sources bound to the session, no main window.
//   "Near" at (20, 10), antenna 30 m; "Lost" at (-10, 0), antenna 40 m, its pattern file found nowhere;
// the calculation line from (-40, 0) towards (40, 0), observation height 2 m, every point 20 m along it.
class GeometryViewServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ProjectBuilder builder(2);
        builder.source(0).Set("OdlX", 20.0f).Set("OdlY", 10.0f).Set("hant", 30.0f);
        builder.source(1).Set("OdlX", -10.0f).Set("OdlY", 0.0f).Set("hant", 40.0f);
        builder.source(1).Set("VRPfile", QStringLiteral("lost.vlp"));
        builder.SetGeneral("Pkt1X", -40.0f).SetGeneral("Pkt1Y", 0.0f).SetGeneral("Pkt2X", 40.0f);
        builder.SetGeneral("Pkt2Y", 0.0f).SetGeneral("PointHeight", 2.0f);
        state.Settings.WorkingDirectory = home.path();
        const std::filesystem::path path = home.path() / "Views.exp";
        builder.Write(path, state.Settings.DatabasePassword);
        services = std::make_unique<test::TestWindowServices>(state, dialogs);
        services->session.Bind(path, state.Settings.DatabasePassword, path);
        ASSERT_EQ(services->session.RowCount(), 2);
        services->main.selectedSourceRow = 0;
        view = new GeometryView(&services->main.Widget());
        view->resize(647, 593);
        sourceList = new QTableView(&services->main.Widget());
    }
    void TearDown() override {
        services->session.Release();
        services.reset();
    }

    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<test::TestWindowServices> services;
    GeometryView* view = nullptr;
    QTableView* sourceList = nullptr;
};

TEST_F(GeometryViewServicesTest, RedrawsTheSessionsCurrentSource) {
    state.Project.MaxSourceHeight = 40;
    view->Redraw(services->services);
    EXPECT_FALSE(view->LastDrawingHadPattern());               // no pattern file
    EXPECT_FLOAT_EQ(view->LastDrawing().top.TopViewRange, 60); // E = 3 x 20 = 60
    test::SaveScreenshot(*view, QStringLiteral("GeometryViewServices-Picture1.png"));
    // The source (20, 10) at 2000 / 60 twips a metre: twips (2666.7, 1666.7), pixel (178, 111).
    EXPECT_EQ(view->image().pixelColor(178, 111), QColor(255, 0, 0));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// The project printed from the prepared sources: a page per source in list order, the missing pattern
// named once and its page computed without it, the first source selected again and recalculated.
TEST_F(GeometryViewServicesTest, PrintsTheProjectFromThePreparedSources) {
    SourceReportCommands& reports = view->Reports();
    QPrinter& printer = reports.Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QDir(QString::fromStdString(home.path().string())).absoluteFilePath("Project.pdf");
    printer.setOutputFileName(pdf);
    std::vector<SourceReportValues> pages;
    reports.SetPagePrinted([&](const SourceReportValues& page) { pages.push_back(page); });
    services->main.Widget().show();
    dialogs.push(UserDialogs::Answer::Ok);
    dialogs.setAnswerMessagesWithOk(true);
    reports.PrintProject(services->services, false, *sourceList);

    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].SystemName, QStringLiteral("Source 1"));
    EXPECT_EQ(pages[1].SystemName, QStringLiteral("Source 2"));
    // From an antenna h m high at (x, y) to the point (-20, 0) 2 m high: sqrt((x + 20)^2 + y^2 + (h - 2)^2).
    EXPECT_EQ(pages[0].Text16, QStringLiteral("49.84"));
    EXPECT_EQ(pages[1].Text16, QStringLiteral("39.29"));
    EXPECT_EQ(pages[1].Text17, QStringLiteral("n/a"));
    EXPECT_NE(pages[0].Text17, QStringLiteral("n/a"));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("lost.vlp")));
    EXPECT_EQ(services->main.selectedSourceRow, 0);
    EXPECT_EQ(services->main.recalculations, 1);
    EXPECT_EQ(services->main.redraws, 1);
    EXPECT_TRUE(QFile::exists(pdf));
    services->session.MarkSaved();
}

} // namespace
} // namespace vorlanta::ui
