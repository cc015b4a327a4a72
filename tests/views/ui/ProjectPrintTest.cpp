#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "platform/ui/RecordsetTableModel.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/ScriptedUserDialogs.h"
#include "views/ui/GeometryView.h"
#include "views/ui/SourceReportCommands.h"

namespace vorlanta::ui {
namespace {

namespace fs = std::filesystem;
using PrintToPdf = test::ScriptedUserDialogs::PrintToPdf;

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// Runs one of poppler's tools on a PDF and returns what it wrote; fails the test when the tool is missing
// or refuses the file.
QString Poppler(const QString& tool, const QStringList& arguments) {
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is needed (Debian package poppler-utils)";
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PageCount(const QString& pdf) {
    for (const QString& line : Poppler(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// The text of page `page` (from 1), its lines with runs of blanks made single.
QString PageText(const QString& pdf, int page) {
    const QString number = QString::number(page);
    return Poppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-f"), number, QStringLiteral("-l"), number, pdf, QStringLiteral("-")})
        .simplified();
}

// A main window with a project of two sources that differ in name, power and frequency:
//   "Alpha": 1000 W at 100 MHz; "Bravo": 50 W at 900 MHz (otherwise the builder's defaults).
class ProjectPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ProjectBuilder builder;
        builder.AddSource(QStringLiteral("Alpha"), 1).Set("Pnad", 1000.0f).Set("Fnad", 100.0f);
        builder.AddSource(QStringLiteral("Bravo"), 2).Set("Pnad", 50.0f).Set("Fnad", 900.0f);
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        const fs::path path = home.path() / "Two.exp";
        builder.Write(path, state.Settings.DatabasePassword);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        dialogs.push(Text(path));
        item("eOpen")->trigger();
        ASSERT_TRUE(form->Project().Session().IsOpen());
        ASSERT_EQ(form->Project().Session().RowCount(), 2);
        ASSERT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    }
    void TearDown() override {
        form->Project().Session().MarkSaved();
        form.reset();
    }

    QAction* item(const char* name) const {
        return form->menuBar()->findChild<QAction*>(QString::fromLatin1(name));
    }
    ProjectSession& session() const { return form->Project().Session(); }

    test::TempWorkingDirectory home;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
};

// Printed into a file, the project is one document: a page per source in list order, each with its own
// source's values. A picture of the first page stays in the build folder.
TEST_F(ProjectPrintTest, PrintingToAFileKeepsEverySourcesPage) {
    const QString pdf = Text(home.path() / "Project.pdf");
    form->Project().SourcesModel().setCurrentRow(1);
    dialogs.push(PrintToPdf{pdf});
    item("ePrint1")->trigger();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(PageCount(pdf), 2);

    // Besides the typed inputs, each page carries figures computed for its own source. The builder's
    // losses are 2 dB/100 m over 50 m plus 0.5 dB (1.5 dB) and its gain is 6 dBd, so
    // EIRP = 1.64 x P x 10^(-1.5/10) x 10^(6/10) = 1.64 x P x 2.818383: 4622.1 W for 1000 W, 231.1 W for
    // 50 W. The reactive near field reaches a wavelength, 299.7925 / f: 3.00 m at 100 MHz, 0.33 m at 900.
    const struct {
        int page;
        const char *name, *power, *frequency, *eirp, *wavelength, *other;
    } pages[] = {{1, "System name : Alpha", "Transmitter power : 1000 W", "Frequency : 100 MHz",
                  "EIRP : 4622.1 W", "Reactive near-field region distance : 3.00 m", "Bravo"},
                 {2, "System name : Bravo", "Transmitter power : 50 W", "Frequency : 900 MHz",
                  "EIRP : 231.1 W", "Reactive near-field region distance : 0.33 m", "Alpha"}};
    for (const auto& p : pages) {
        const QString text = PageText(pdf, p.page);
        SCOPED_TRACE("page " + std::to_string(p.page) + ": " + text.toStdString());
        for (const char* expected : {p.name, p.power, p.frequency, p.eirp, p.wavelength})
            EXPECT_TRUE(text.contains(QString::fromLatin1(expected))) << expected;
        EXPECT_FALSE(text.contains(QString::fromLatin1(p.other)));
    }
    // The first source is current again, as after every project print.
    EXPECT_EQ(session().CurrentPosition(), 0);

    const QString picture = QDir(qEnvironmentVariable("VORLANTA_SCREENSHOT_DIR", QDir::currentPath()))
                                .absoluteFilePath(QStringLiteral("ProjectPrint-page"));
    Poppler(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), pdf, picture});
    EXPECT_TRUE(QFile::exists(picture + QStringLiteral("-1.png")));
}

// A file that cannot be written ends the job with a message; the source being printed stays current.
TEST_F(ProjectPrintTest, AFileThatCannotBeWrittenIsReported) {
    const QString pdf = Text(home.path() / "no such folder" / "Project.pdf");
    form->Project().SourcesModel().setCurrentRow(1);
    dialogs.push(PrintToPdf{pdf});
    dialogs.setAnswerMessagesWithOk(true);
    item("ePrint1")->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - ")))
        << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(session().CurrentPosition(), 0);
}

// A document that cannot be finished is reported, never taken for printed: the folder of the file goes
// while the project's pages are drawn, and the current source is printed onto a full disk.
TEST_F(ProjectPrintTest, ADocumentThatCannotBeFinishedIsReported) {
    const fs::path folder = home.path() / "Prints";
    fs::create_directory(folder);
    const QString pdf = Text(folder / "Project.pdf");
    int pages = 0;
    form->Controls().Picture1->Reports().SetPagePrinted([&](const SourceReportValues&) {
        if (++pages == 2)
            fs::remove_all(folder); // the file is open by now; it ends nowhere
    });
    dialogs.push(PrintToPdf{pdf});
    dialogs.setAnswerMessagesWithOk(true);
    item("ePrint1")->trigger();
    EXPECT_EQ(pages, 2);
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join('\n').toStdString();
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - ")))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains(pdf)) << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    form->Controls().Picture1->Reports().SetPagePrinted({});

    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full to stand for a full disk";
    dialogs.clear();
    dialogs.push(PrintToPdf{QStringLiteral("/dev/full")});
    item("eprint2")->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join('\n').toStdString();
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - ")))
        << dialogs.messages()[0].toStdString();
}

} // namespace
} // namespace vorlanta::ui
