#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "app/ui/Form1.h"
#include "app/ui/Form1Controls.h"
#include "patterns/PatternLoading.h"
#include "patterns/PatternLookup.h"
#include "patterns/PatternWindowRules.h"
#include "patterns/ui/Form3.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/RecordsetTableModel.h"
#include "platform/ui/Twips.h"
#include "program/AppState.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

using Cancel = test::ScriptedUserDialogs::Cancel;

QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

int RowsOf(db::Database& database, const char* table, int kol) {
    auto rows = database.OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Kol = ?").arg(QLatin1String(table)), {db::Value(kol)});
    return rows->Field(0).toInt();
}

// The main window with a project of four sources open:
//   0 "Plain": no pattern file;
//   1 "Embedded": a two-cut pattern embedded in the project, its file "gone.vlp" nowhere to be found;
//   2 "Library": "lib.vlp", a library file in the Library folder, not embedded;
//   3 "Nowhere": "nowhere.vlp", neither embedded nor found.
class Form3Test : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(home() / "Library");
        test::PatternFileBuilder library;
        library.WriteLibraryFile(home() / "Library" / "lib.vlp");
        library.WriteLibraryFile(home() / "Library" / "other.VLP");
        library.Write3DFile(home() / "Library" / "panel.vl3");

        test::ProjectBuilder builder(0);
        builder.AddSource(QStringLiteral("Plain"), 1);
        builder.AddSource(QStringLiteral("Embedded"), 2)
            .Set("VRPfile", db::Value(QStringLiteral("gone.vlp")))
            .WithPattern(test::TwoCutPattern(0.5f).SetHeader("Antena_gain", db::Value(0.5f)));
        builder.AddSource(QStringLiteral("Library"), 3).Set("VRPfile", db::Value(QStringLiteral("lib.vlp")));
        builder.AddSource(QStringLiteral("Nowhere"), 4)
            .Set("VRPfile", db::Value(QStringLiteral("nowhere.vlp")));
        builder.Write(home() / "Site.exp", state.Settings.DatabasePassword);

        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        dialogs.setAnswerMessagesWithOk(true); // Open's messages about the sources' patterns
        dialogs.push(Text(home() / "Site.exp"));
        form->eOpen_Click();
        ASSERT_TRUE(form->Project().Session().IsOpen());
        dialogs.clear();
    }
    void TearDown() override {
        if (form)
            form->Project().Session().MarkSaved();
        form.reset();
    }

    std::filesystem::path home() const { return tempHome.path(); }
    ProjectSession& session() const { return form->Project().Session(); }
    RecordsetTableModel& sources() const { return form->Project().SourcesModel(); }

    // Selects the source at position, then presses and releases "Show / Set VLP File" with the mouse.
    // Messages shown when the source became current (its pattern file missing) are not the window's:
    // messagesBeforeOpening counts them.
    Form3* openFor(int position) {
        const bool answering = answerWithOk;
        dialogs.setAnswerMessagesWithOk(true);
        sources().setCurrentRow(position);
        dialogs.setAnswerMessagesWithOk(answering);
        messagesBeforeOpening = static_cast<int>(dialogs.messages().size());
        form->Controls().SSTab1->setCurrentIndex(0);
        QTest::mouseClick(form->Controls().Command14, Qt::LeftButton);
        Form3* window = form->Windows().find<Form3>(QStringLiteral("Form3"));
        if (!window)
            throw std::runtime_error("the pattern window did not open");
        return window;
    }
    template <class W> W* child(Form3* window, const char* name) const {
        if (W* found = window->findChild<W*>(QString::fromLatin1(name)))
            return found;
        throw std::runtime_error(std::string("no control named ") + name);
    }
    QString selectedFile(Form3* window) const {
        const QListWidgetItem* item = child<QListWidget>(window, "File1")->currentItem();
        return item ? item->text() : QString();
    }
    bool windowOpen() const { return form->Windows().find<Form3>(QStringLiteral("Form3")) != nullptr; }

    int windowMessages() const { return static_cast<int>(dialogs.messages().size()) - messagesBeforeOpening; }

    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    std::unique_ptr<Form1> form;
    bool answerWithOk = false;
    int messagesBeforeOpening = 0;
};

TEST_F(Form3Test, OpeningShowsTheSourcesPatternWhereverItIs) {
    const QString library = QDir::cleanPath(Text(home() / "Library"));
    struct Case {
        int source;
        const char* why;
        int mode;             // SzerokoscPicture2 after the opening
        const char* label;    // Label1
        const char* selected; // File1's selected entry
        bool atLibrary;       // the lists show the Library folder
        bool message;         // the not-found message was shown
    };
    const Case cases[] = {
        {0, "no pattern file: grids and title only, the Library lists", 0, "File : ", "", true, false},
        {1, "embedded, file missing: charted from the project, no message", 1, "File : ", "", true, false},
        {2, "a library file: its folder, its entry selected", 1, "File : lib.vlp", "lib.vlp", true, false},
        {3, "found nowhere: the message, the Library lists", 0, "File : ", "", true, true},
    };
    answerWithOk = true; // the not-found messages, counted below
    dialogs.setAnswerMessagesWithOk(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dialogs.clear();
        Form3* window = openFor(c.source);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("HRP / VRP"));
        EXPECT_EQ(window->SzerokoscPicture2, c.mode);
        EXPECT_EQ(child<QLabel>(window, "Label1")->text(), QString::fromLatin1(c.label));
        EXPECT_EQ(selectedFile(window), QString::fromLatin1(c.selected));
        if (c.atLibrary) {
            EXPECT_EQ(window->FolderShown(), library);
        }
        EXPECT_EQ(windowMessages(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(dialogs.messages().back(), PatternFileNotFoundMessage(QStringLiteral("nowhere.vlp")));
        }
        EXPECT_FALSE(child<QPushButton>(window, "Command5")->isVisible());
        // The file list shows library files only, in any letter case.
        if (c.atLibrary) {
            QStringList entries;
            for (int row = 0; row < child<QListWidget>(window, "File1")->count(); ++row)
                entries << child<QListWidget>(window, "File1")->item(row)->text();
            EXPECT_EQ(entries, (QStringList{QStringLiteral("lib.vlp"), QStringLiteral("other.VLP")}));
        }
    }
    // The embedded pattern's header row fills the info texts: a gain of 0.5 without its 0.
    openFor(1);
    EXPECT_EQ(state.PatternWindow.PatternInfoTexts[2], QStringLiteral(".5 dBi"));
    EXPECT_TRUE(dialogs.allRepliesUsed());
}

TEST_F(Form3Test, AThreeDimensionalFileShowsThe3DButton) {
    sources().setCurrentRow(0);
    form->Project().SourcesModel().writeField(0, sources().fieldColumn(QStringLiteral("VRPfile")),
                                              db::Value(QStringLiteral("panel.vl3")));
    Form3* window = openFor(0);
    EXPECT_TRUE(child<QPushButton>(window, "Command5")->isVisible());
    EXPECT_EQ(selectedFile(window), QString()) << "a VL3 file is never listed";
    EXPECT_EQ(window->SzerokoscPicture2, 1);
    // Browsing a library file hides it again.
    child<QListWidget>(window, "File1")->setCurrentRow(0);
    EXPECT_FALSE(child<QPushButton>(window, "Command5")->isVisible());
}

TEST_F(Form3Test, PictureClicksToggleTheChartModeAndShiftTurnsSelectIntoExport) {
    Form3* window = openFor(2);
    CanvasWidget* picture = child<CanvasWidget>(window, "Picture1");
    ASSERT_EQ(window->SzerokoscPicture2, 1);
    QTest::mouseClick(picture, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(window->SzerokoscPicture2, 2);
    test::SaveScreenshot(*window, QStringLiteral("Form3-polar.png"));
    QTest::mouseClick(picture, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(window->SzerokoscPicture2, 1);

    QPushButton* command2 = child<QPushButton>(window, "Command2");
    struct Case {
        Qt::KeyboardModifiers held;
        const char* caption;
    };
    const Case cases[] = {
        {Qt::ShiftModifier, "Export to CSV"},
        {Qt::NoModifier, "Select"},
        {Qt::ShiftModifier | Qt::ControlModifier, "Select"},
        {Qt::ShiftModifier | Qt::AltModifier, "Select"},
    };
    for (const Case& c : cases) {
        QTest::mouseMove(command2, QPoint(5, 5));
        QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), command2->mapToGlobal(QPointF(6, 6)), Qt::NoButton,
                         Qt::NoButton, c.held);
        QApplication::sendEvent(command2, &move);
        EXPECT_EQ(command2->text(), QString::fromLatin1(c.caption));
    }
    // The click acts on the caption shown: Export asks for a file name (cancelled: nothing written).
    QMouseEvent shift(QEvent::MouseMove, QPointF(6, 6), command2->mapToGlobal(QPointF(6, 6)), Qt::NoButton,
                      Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(command2, &shift);
    dialogs.push(Cancel{});
    command2->click();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Enter file name to export"));
    EXPECT_TRUE(windowOpen());
}

TEST_F(Form3Test, ExportWritesTheShownPatternAndCancelWritesNothing) {
    Form3* window = openFor(2);
    QPushButton* command2 = child<QPushButton>(window, "Command2");
    QMouseEvent shift(QEvent::MouseMove, QPointF(6, 6), command2->mapToGlobal(QPointF(6, 6)), Qt::NoButton,
                      Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(command2, &shift);

    const std::filesystem::path target = home() / "shown.csv";
    dialogs.push(Text(target));
    command2->click();
    QFile file(Text(target));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 364);
    EXPECT_EQ(lines[0], QByteArray("Angle;HRP;VRP\r"));
    // The library file's first entries: angle 0.25 (shown "0"), HRP 0.5, VRP 0.1.
    EXPECT_EQ(lines[1], QByteArray("0;0.5000;0.1000\r"));
    EXPECT_EQ(lines[362], QByteArray("\r"));
    file.close();

    // Cancel, after an export from the same window, leaves the file as it is.
    std::filesystem::remove(target);
    dialogs.push(Cancel{});
    command2->click();
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_TRUE(windowOpen());
}

TEST_F(Form3Test, SelectAssignsAndEmbedsTheLibraryFile) {
    Form3* window = openFor(0);
    // Nothing selected.
    dialogs.push(UserDialogs::Answer::Ok);
    child<QPushButton>(window, "Command2")->click();
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("VLP file not selected!")});
    ASSERT_TRUE(windowOpen());

    ASSERT_TRUE(window->ShowFolder(Text(home() / "Library")));
    child<QListWidget>(window, "File1")->setCurrentRow(0);
    ASSERT_EQ(selectedFile(window), QStringLiteral("lib.vlp"));
    child<QPushButton>(window, "Command2")->click();
    QApplication::processEvents();

    EXPECT_FALSE(windowOpen()) << "the assignment closes the window";
    const QString path =
        QDir(QDir::cleanPath(Text(home() / "Library"))).absoluteFilePath(QStringLiteral("lib.vlp"));
    EXPECT_EQ(session().Field(QStringLiteral("VRPfile")).toString(), path);
    EXPECT_EQ(form->Controls().Text53->text(), path);
    EXPECT_EQ(RowsOf(session().Database(), "HRP_VRP", 1), 722);
    EXPECT_EQ(RowsOf(session().Database(), "HRP_VRP_header", 1), 1);
    EXPECT_EQ(RowsOf(session().Database(), "HRP_VRP", 2), 722) << "other sources' rows stay";
    EXPECT_TRUE(state.CurrentPattern.HoldsPatternOf(1, path));
    // The source is computed with the pattern's gain (17.5 dBi).
    EXPECT_EQ(form->Controls().Text30[0]->text(), QStringLiteral("17.50"));
}

TEST_F(Form3Test, HrpAndVrpUnknownClearsTheFileAndKeepsTheEmbeddedRows) {
    Form3* window = openFor(1);
    child<QPushButton>(window, "Command4")->click();
    QApplication::processEvents();
    EXPECT_FALSE(windowOpen());
    EXPECT_TRUE(form->Controls().Text53->text().isEmpty());
    EXPECT_TRUE(session().Field(QStringLiteral("VRPfile")).toString().isEmpty());
    EXPECT_EQ(RowsOf(session().Database(), "HRP_VRP", 2), 722);
    // No pattern is in use for the source any more: its typed factors count.
    EXPECT_FALSE(state.CurrentPattern.HoldsPatternOf(2, QStringLiteral("gone.vlp")) &&
                 !session().Field(QStringLiteral("VRPfile")).toString().isEmpty());
}

TEST_F(Form3Test, SetVl3FileEmbedsTheThreeDimensionalPatternAndCancelIsSilent) {
    sources().setCurrentRow(0);
    dialogs.push(Cancel{});
    QTest::mouseClick(form->Controls().Command1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(RowsOf(session().Database(), "HRP_VRP", 1), 0);

    const QString path = Text(home() / "Library" / "panel.vl3");
    dialogs.push(path);
    QTest::mouseClick(form->Controls().Command1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(session().Field(QStringLiteral("VRPfile")).toString(), path);
    EXPECT_EQ(RowsOf(session().Database(), "HRP_VRP", 1), 65341);
    EXPECT_TRUE(state.CurrentPattern.HoldsPatternOf(1, path));

    // A name that names no file is stored all the same, and the not-found message follows.
    const QString missing = Text(home() / "missing.vl3");
    dialogs.push(missing);
    dialogs.push(UserDialogs::Answer::Ok);
    QTest::mouseClick(form->Controls().Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList{PatternFileNotFoundMessage(missing)});
    EXPECT_EQ(session().Field(QStringLiteral("VRPfile")).toString(), missing);
    EXPECT_EQ(RowsOf(session().Database(), "HRP_VRP", 1), 65341) << "the embedded rows stay";
    // The source's own embedded pattern serves it, as it does for any source whose file is missing.
    EXPECT_TRUE(state.CurrentPattern.HoldsPatternOf(1, missing));
}

// Writes a pattern file whose header's gain entry holds `gain`, as another tool could have left it.
void WriteWithGain(const std::filesystem::path& path, const QString& gain, const QString& name = "No gain") {
    test::PatternFileBuilder builder;
    builder.header.gain = gain;
    builder.header.antennaName = name;
    if (path.extension() == ".vl3")
        builder.Write3DFile(path);
    else
        builder.WriteLibraryFile(path);
}

// Clicks a file list's entry as the user does.
void ClickEntry(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    list->scrollToItem(items[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items[0]).center());
}

// A pattern file whose header states no gain would compute the source with 0 dBi: assigning it is
// refused, naming the file, and the source keeps its file, gain and embedded pattern. A user pattern
// ("USER.VLP") carries the user's gain, and a stated 0 is a gain.
TEST_F(Form3Test, APatternFileWithoutAGainIsRefusedAndNothingChanges) {
    const std::filesystem::path library = home() / "Library";
    WriteWithGain(library / "nogain.vl3", QString());
    WriteWithGain(library / "nogain.vlp", QStringLiteral("abc"));
    WriteWithGain(library / "nogain-user.vlp", QString());
    WriteWithGain(library / "zero.vl3", QStringLiteral("0"));
    // Source 0 as a user typed it: 17.5 dBi (15.36 dBd).
    sources().setCurrentRow(0);
    sources().writeField(0, sources().fieldColumn(QStringLiteral("ZyskMax")), db::Value(15.36f));
    form->ObliczStrefy();
    ASSERT_EQ(form->Controls().Text30[0]->text(), QStringLiteral("17.50"));
    const auto unchanged = [&](const char* why) {
        SCOPED_TRACE(why);
        EXPECT_EQ(session().Field(QStringLiteral("VRPfile")).toString(), QString());
        EXPECT_EQ(form->Controls().Text53->text(), QString());
        EXPECT_FLOAT_EQ(session().Field(QStringLiteral("ZyskMax")).toFloat(), 15.36f);
        EXPECT_EQ(form->Controls().Text30[0]->text(), QStringLiteral("17.50"));
        EXPECT_EQ(RowsOf(session().Database(), "HRP_VRP", 1), 0);
        EXPECT_EQ(RowsOf(session().Database(), "HRP_VRP_header", 1), 0);
    };

    // "Set VL3 file" with a VL3 file whose gain entry is empty.
    const QString vl3 = Text(library / "nogain.vl3");
    dialogs.push(vl3);
    dialogs.push(UserDialogs::Answer::Ok);
    QTest::mouseClick(form->Controls().Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - ")))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains(vl3)) << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("gain")))
        << dialogs.messages()[0].toStdString();
    unchanged("Set VL3 file");

    // "Select" with a library file whose gain is no number: the window stays.
    Form3* window = openFor(0);
    ASSERT_TRUE(window->ShowFolder(Text(library)));
    QListWidget* files = child<QListWidget>(window, "File1");
    ClickEntry(files, QStringLiteral("nogain.vlp"));
    dialogs.clear();
    dialogs.push(UserDialogs::Answer::Ok);
    QTest::mouseClick(child<QPushButton>(window, "Command2"), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("nogain.vlp")))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(windowOpen());
    unchanged("Select");

    // A user pattern without a gain is assigned; the gain stays the user's.
    ClickEntry(files, QStringLiteral("nogain-user.vlp"));
    dialogs.clear();
    QTest::mouseClick(child<QPushButton>(window, "Command2"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_FALSE(windowOpen());
    EXPECT_TRUE(
        session().Field(QStringLiteral("VRPfile")).toString().endsWith(QStringLiteral("nogain-user.vlp")));
    EXPECT_EQ(form->Controls().Text30[0]->text(), QStringLiteral("17.50"));

    // A stated gain of 0 dBi is the pattern's gain.
    dialogs.clear();
    dialogs.push(Text(library / "zero.vl3"));
    QTest::mouseClick(form->Controls().Command1, Qt::LeftButton);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    EXPECT_EQ(session().Field(QStringLiteral("VRPfile")).toString(), Text(library / "zero.vl3"));
    EXPECT_EQ(form->Controls().Text30[0]->text(), QStringLiteral("0.00"));
    EXPECT_NEAR(session().Field(QStringLiteral("ZyskMax")).toFloat(), -2.14f, 1e-5);
}

// The pattern window shows the header of the pattern the source now holds, not that of a file read for
// display before the assignment.
TEST_F(Form3Test, AfterAnAssignmentThePatternWindowShowsTheNewPatternsTexts) {
    WriteWithGain(home() / "Library" / "other.vl3", QStringLiteral("12"), QStringLiteral("Other panel"));
    openFor(2)->close(); // lib.vlp previewed: "Test panel 1", 17.5 dBi
    QApplication::processEvents();
    const auto shownRows = [&](Form3* window) {
        QStringList rows;
        for (const PatternInfoRow& row :
             PatternInfoRows(window->TytWykres, state.PatternWindow.PatternInfoTexts))
            rows << row.value;
        return rows;
    };

    // The window open while "Set VL3 file" assigns a file follows it.
    Form3* open = openFor(0);
    ASSERT_TRUE(open);
    dialogs.clear();
    dialogs.push(Text(home() / "Library" / "other.vl3"));
    QTest::mouseClick(form->Controls().Command1, Qt::LeftButton);
    QApplication::processEvents();
    Form3* window = form->Windows().find<Form3>(QStringLiteral("Form3"));
    ASSERT_TRUE(window);
    QStringList rows = shownRows(window);
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral("Other panel"));
    EXPECT_EQ(rows[2], QStringLiteral("12 dBi"));
    window->close();
    QApplication::processEvents();

    // Opened afresh for the source.
    window = openFor(0);
    rows = shownRows(window);
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0], QStringLiteral("Other panel"));
    EXPECT_EQ(rows[2], QStringLiteral("12 dBi"));
    EXPECT_TRUE(child<QPushButton>(window, "Command5")->isVisible());
    test::SaveScreenshot(*window, QStringLiteral("Form3-after-set-vl3.png"));
}

// Pattern files belong in Library: "Set VL3 file" and the lists of a source without a pattern start there.
// The export starts where the user last chose a file in this session (the project, opened in SetUp).
TEST_F(Form3Test, FileDialogsAndListsStartWherePatternsAndTheUserAre) {
    const QString library = QDir::cleanPath(Text(home() / "Library"));
    sources().setCurrentRow(0);
    dialogs.push(Cancel{});
    QTest::mouseClick(form->Controls().Command1, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(QDir::cleanPath(dialogs.shown()[0].folder), library) << "Set VL3 file";

    Form3* window = openFor(0);
    EXPECT_EQ(window->FolderShown(), library) << "no pattern held";

    QPushButton* command2 = child<QPushButton>(window, "Command2");
    const auto exportTo = [&](const std::optional<QString>& path) {
        QMouseEvent shift(QEvent::MouseMove, QPointF(6, 6), command2->mapToGlobal(QPointF(6, 6)),
                          Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
        QApplication::sendEvent(command2, &shift);
        dialogs.clear();
        if (path)
            dialogs.push(*path);
        else
            dialogs.push(Cancel{});
        QTest::mouseClick(command2, Qt::LeftButton);
        return dialogs.shown().empty() ? QString() : QDir::cleanPath(dialogs.shown()[0].folder);
    };
    EXPECT_EQ(exportTo(std::nullopt), QDir::cleanPath(Text(home()))) << "the project's folder, chosen last";
    std::filesystem::create_directories(home() / "exports");
    EXPECT_EQ(exportTo(Text(home() / "exports" / "a.csv")), QDir::cleanPath(Text(home())));
    EXPECT_EQ(exportTo(std::nullopt), QDir::cleanPath(Text(home() / "exports"))) << "where the last one went";
    test::SaveScreenshot(*window, QStringLiteral("Form3-no-pattern.png"));
}

// The window and its frame fit the part of the screen that windows may cover, at its top left.
TEST_F(Form3Test, TheWindowFitsTheScreenLeftToWindows) {
    Form3* window = openFor(2);
    const QScreen* screen = window->screen();
    ASSERT_TRUE(screen);
    int frame = form->frameGeometry().height() - form->geometry().height();
    if (frame <= 0)
        frame = window->style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                2 * window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    EXPECT_LE(window->height() + frame, screen->availableGeometry().height());
    EXPECT_EQ(window->height(), Twips(PatternWindowHeightTwips(screen->geometry().height(),
                                                               screen->availableGeometry().height(), frame)));
    EXPECT_EQ(window->pos(), screen->availableGeometry().topLeft());
    // The lists and buttons lie inside the window.
    for (const char* name : {"Dir1", "File1", "Drive1"})
        EXPECT_LE(child<QWidget>(window, name)->geometry().bottom(), window->height()) << name;
    test::SaveScreenshot(*window, QStringLiteral("Form3-fits-screen.png"));
}

TEST_F(Form3Test, FilesThatCannotBeReadAreReportedAndTheWindowGoesOn) {
    const std::filesystem::path folder = home() / "Mixed";
    std::filesystem::create_directories(folder);
    test::PatternFileBuilder().WriteLibraryFile(folder / "good.vlp");
    {
        QFile shortFile(Text(folder / "short.vlp"));
        ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
        shortFile.write(QByteArray(100, 'x'));
    }
    std::filesystem::create_directories(home() / "Empty");
    Form3* window = openFor(0);
    ASSERT_TRUE(window->ShowFolder(Text(home() / "Empty")));
    EXPECT_EQ(child<QListWidget>(window, "File1")->count(), 0);

    ASSERT_TRUE(window->ShowFolder(Text(folder)));
    QListWidget* files = child<QListWidget>(window, "File1");
    ASSERT_EQ(files->count(), 2);
    files->setCurrentRow(0); // good.vlp
    ASSERT_EQ(window->SzerokoscPicture2, 1);
    const PatternCut shown = state.CurrentPattern.HrpChartValues;

    dialogs.push(UserDialogs::Answer::Ok);
    files->setCurrentRow(1); // short.vlp
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - ")))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("short.vlp")));
    EXPECT_EQ(state.CurrentPattern.HrpChartValues, shown) << "what was read before stays";
    EXPECT_EQ(child<QLabel>(window, "Label1")->text(), QStringLiteral("File : short.vlp"));
    // The window goes on: the good file previews again.
    files->setCurrentRow(0);
    EXPECT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(child<QLabel>(window, "Label1")->text(), QStringLiteral("File : good.vlp"));
}

// Reading a three-dimensional file for display replaces the pattern memory's 3D table; the next
// recalculation of the current source takes its own pattern back instead of showing it unavailable.
TEST_F(Form3Test, BrowsingAPatternNeverLeavesTheCurrentSourceWithoutItsOwn) {
    openFor(1)->close(); // "Embedded": its pattern from the project
    ASSERT_TRUE(state.CurrentPattern.HoldsPatternOf(2, QStringLiteral("gone.vlp")));
    const PatternPlaces places{state.Settings.WorkingDirectory, state.Project.ProjectPath};
    ASSERT_TRUE(ReadPatternForDisplay(QStringLiteral("panel.vl3"), state.CurrentPattern, state.PatternTexts,
                                      places, state.Settings.PatternScrambleKey.toLatin1()));
    EXPECT_FALSE(state.CurrentPattern.HoldsPatternOf(2, QStringLiteral("gone.vlp")));
    form->ObliczStrefy();
    EXPECT_TRUE(state.CurrentPattern.HoldsPatternOf(2, QStringLiteral("gone.vlp")));
    EXPECT_NE(form->Controls().Text11[0]->text(), QStringLiteral("n/a"));
    EXPECT_EQ(windowMessages(), 0);
}

TEST_F(Form3Test, TheKeyboardDoesNotOpenTheWindow) {
    sources().setCurrentRow(2);
    form->Controls().SSTab1->setCurrentIndex(0);
    form->Controls().Command14->setFocus();
    QTest::keyClick(form->Controls().Command14, Qt::Key_Space);
    EXPECT_FALSE(windowOpen());
    QTest::mouseClick(form->Controls().Command14, Qt::RightButton);
    EXPECT_TRUE(windowOpen()) << "any mouse button opens it";
}

TEST_F(Form3Test, CopyPutsTheChartsOnTheClipboard) {
    Form3* window = openFor(2);
    QApplication::clipboard()->clear();
    child<QPushButton>(window, "Command1")->click();
    const QImage copied = QApplication::clipboard()->image();
    ASSERT_FALSE(copied.isNull());
    CanvasWidget* picture = child<CanvasWidget>(window, "Picture1");
    EXPECT_EQ(copied.size(), picture->image().size());
    // The polar curve's value at its top lies on the picture's vertical through the centre (h/2): a red
    // pixel somewhere on that column in the upper half.
    const int column = copied.width() / 4;
    bool red = false;
    for (int y = 0; y < copied.height() / 2 && !red; ++y)
        red = copied.pixel(column, y) == qRgb(255, 0, 0) || copied.pixel(column + 1, y) == qRgb(255, 0, 0) ||
              copied.pixel(column - 1, y) == qRgb(255, 0, 0);
    EXPECT_TRUE(red);
    copied.save(QDir::current().absoluteFilePath(QStringLiteral("Form3-clipboard.png")));

    // A key on the window copies too.
    QApplication::clipboard()->clear();
    QTest::keyClick(window, Qt::Key_A);
    EXPECT_FALSE(QApplication::clipboard()->image().isNull());
    test::SaveScreenshot(*window, QStringLiteral("Form3-library-file.png"));
}

} // namespace
} // namespace vorlanta::ui
