/*
 * Drives the real main window as a user would, through menus, grid edits and check boxes, and
 * checks the project commands: New, Open, Save, Save as, and adding, copying and deleting sources.
 * The fixture starts a Form1 in a temporary folder with scripted dialogs. A test queues its
 * replies in the order the program will ask, triggers the command, and then inspects the window,
 * the session and the files on disk. An open project is edited in a working copy under Temp, so
 * many tests compare the bytes of that copy and of the project file separately. Damaged files,
 * injected faults and a held run lock provoke the refusals.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlcipher/sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/ui/Form1.h"
#include "platform/Files.h"
#include "platform/db/DatabaseInternal.h"
#include "platform/db/FaultInjection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RecordsetTableModel.h"
#include "program/AppState.h"
#include "project/OlderProjectFiles.h"
#include "project/ProjectFile.h"
#include "project/ProjectFixture.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/PatternFileBuilder.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

using Answer = UserDialogs::Answer;
using Buttons = UserDialogs::Buttons;
using Icon = UserDialogs::Icon;
using Cancel = test::ScriptedUserDialogs::Cancel;

// The scripted dialogs, also keeping what the scripted double does not: the folder and filter of the
// file dialogs and the buttons and icon of the message boxes.
class RecordingDialogs : public test::ScriptedUserDialogs {
public:
    struct FileDialog {
        QString title, folder, filter;
    };
    struct Box {
        QString text, title;
        Buttons buttons;
        Icon icon;
    };
    Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons,
                   Icon icon) override {
        // Each override notes the request first and then lets the scripted base choose the reply,
        // so boxes and files keep the requests in the order they came.
        boxes.push_back({text, title, buttons, icon});
        return ScriptedUserDialogs::message(parent, text, title, buttons, icon);
    }
    std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter) override {
        files.push_back({title, folder, filter});
        return ScriptedUserDialogs::openFile(parent, title, folder, filter);
    }
    std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& folder,
                                    const QString& filter, const QString& proposedName) override {
        files.push_back({title, folder, filter});
        return ScriptedUserDialogs::saveFile(parent, title, folder, filter, proposedName);
    }
    // The base's clear() does not empty these two vectors. A test that counts entries after
    // several commands has to clear them itself.
    std::vector<FileDialog> files;
    std::vector<Box> boxes;
};

// fromStdString reads the bytes as UTF-8, which paths such as "Łódź's site.exp" depend on.
QString Text(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// A file that cannot be opened gives a marker text instead of an empty array, so a comparison of
// before and after also fails when the file has vanished in between.
QByteArray Bytes(const std::filesystem::path& path) {
    QFile file(Text(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// A started main window in a fresh working folder, no project open.
class ProjectPresenterTest : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }
    // Also called in the middle of a test to get a window without a project or with other start
    // arguments. The folder, its files and the state object stay the same across such a restart.
    void Start(const QStringList& arguments) {
        // The old window goes before the new one is built. Assigning make_unique's result directly
        // would have both alive for a moment, sharing the same state and dialogs.
        form.reset();
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load(arguments);
        form->show();
        // Mouse clicks, key presses and the focus checks need a window that is on screen and
        // active, so both are awaited before a test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override {
        // Nothing left unsaved asks before the window goes.
        if (form)
            form->Project().Session().MarkSaved();
        form.reset();
    }

    std::filesystem::path home() const { return state.Settings.WorkingDirectory; }
    // u8path takes the name as UTF-8, the encoding of the literals in the tests.
    std::filesystem::path file(const char* name) const { return home() / std::filesystem::u8path(name); }
    QString password() const { return state.Settings.DatabasePassword; }
    // The working copy is named after the file that was opened: "Three.exp" gives
    // Temp/tmp_Three.exp. Save as does not rename it.
    std::filesystem::path workingCopyOf(const QString& name) const {
        return home() / "Temp" / ("tmp_" + name).toStdString();
    }

    // Throws instead of returning null, so a mistyped control name fails the test with that name
    // rather than crashing where the result is used.
    template <class W = QWidget> W* control(const QString& name) const {
        if (W* found = form->centralWidget()->findChild<W*>(name))
            return found;
        throw std::runtime_error("no control named " + name.toStdString());
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(QString::fromLatin1(name)); }
    QAction* item(const char* name) const {
        if (QAction* found = form->menuBar()->findChild<QAction*>(QString::fromLatin1(name)))
            return found;
        throw std::runtime_error(std::string("no menu item ") + name);
    }
    QTabWidget* tabs() const { return form->Controls().SSTab1; }
    QTableView* grid1() const { return control<QTableView>(QStringLiteral("DBGrid1")); }
    RecordsetTableModel& sources() const { return form->Project().SourcesModel(); }
    ProjectSession& session() const { return form->Project().Session(); }

    // Opens a menu of the menu bar and clicks one of its items, as the user does.
    void choose(const char* menuName, const char* itemName) {
        // A failed ASSERT in this helper returns from the helper alone; the test that called it
        // runs on with the failure recorded.
        QMenuBar* bar = form->menuBar();
        QMenu* menu = bar->findChild<QMenu*>(QString::fromLatin1(menuName));
        ASSERT_NE(menu, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        // The position of an item is used only after the menu is on screen, since the click goes
        // to the visible menu widget.
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item(itemName)).center());
        // A menu still open after the click means that no item was chosen. Tests that call
        // trigger() directly skip this check.
        ASSERT_FALSE(menu->isVisible());
    }

    void writeProject(const std::filesystem::path& path, const test::ProjectBuilder& builder) {
        builder.Write(path, password());
    }
    // Opens the project at path through the menu.
    void open(const std::filesystem::path& path) {
        // The reply has to be queued first: trigger() runs the whole command, file dialog
        // included, before it returns.
        dialogs.push(Text(path));
        item("eOpen")->trigger();
    }
    // A cell of the source list by field name.
    db::Value cell(int row, const char* field) const {
        return sources().value(row, sources().fieldColumn(QString::fromLatin1(field)));
    }
    // Edits the name cell of a row in DBGrid1 as the user does: click, F2, type, Enter.
    void renameInGrid(int row, const QString& name) {
        QTableView* grid = grid1();
        const QRect rect = grid->visualRect(sources().index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
        // The editor opens on the current row, so the click must have selected the wanted one
        // before F2 is pressed.
        ASSERT_EQ(sources().currentRow(), row);
        QTest::keyClick(grid, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "no cell editor";
        // Selects the old name so that the typed text replaces it instead of being added to it.
        editor->selectAll();
        QTest::keyClicks(editor, name);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the grid takes the text once the editor has had the key
        ASSERT_EQ(cell(row, "System name").toString(), name);
    }

    // The window as it is without a project.
    void expectNoProject(const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Vorlanta"));
        EXPECT_TRUE(tabs()->isHidden());
        EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Selected source"));
        EXPECT_FALSE(item("eAddSystem")->isEnabled());
        EXPECT_FALSE(item("eDeleteSystem")->isEnabled());
        EXPECT_FALSE(form->Controls().ePrintSystem->menuAction()->isEnabled());
        // Goes through the form's own list of inputs, so an input added to that list is covered
        // here without a change to the test.
        for (QWidget* input : form->ProjectInputs())
            EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
        EXPECT_FALSE(form->Data1.IsBound());
        EXPECT_FALSE(form->HRP_VRP.IsBound());
        EXPECT_FALSE(session().IsOpen());
        EXPECT_EQ(sources().rowCount(), 0);
        // No columns either: the model is detached from its data, not just showing an empty table.
        EXPECT_EQ(sources().columnCount(), 0);
        EXPECT_TRUE(box("Text1_0")->text().isEmpty());
        EXPECT_TRUE(box("Text56")->text().isEmpty());
        EXPECT_TRUE(state.Project.ProjectPath.isEmpty());
    }

    // Members are built in this order and destroyed in reverse. The window, declared last, goes
    // before the dialogs and the state it was given, and the temporary folder outlives them all.
    test::TempWorkingDirectory tempHome;
    AppState state;
    RecordingDialogs dialogs;
    std::unique_ptr<Form1> form;
};

// A project of three sources, the second with an embedded two-cut pattern.
test::ProjectBuilder ThreeSources() {
    test::ProjectBuilder builder(3);
    builder.source(1).WithPattern(test::TwoCutPattern(0.8f));
    // These three values differ from those of a new project, which has 0, 0 and 1. The Open test
    // finds them in Text47, Text55 and Text56, so it can tell stored values from defaults.
    builder.SetGeneral("PointHeight", 1.5f).SetGeneral("Pkt2X", 4.0f).SetGeneral("Pkt2Y", 0.5f);
    return builder;
}

// --- New -----------------------------------------------------------------------------------------------

TEST_F(ProjectPresenterTest, NewCreatesTheProjectAndShowsItsOneSource) {
    struct Case {
        const char* fileName;
        bool polish;
        const char* why;
    };
    const Case cases[] = {
        {"Site A.exp", false, "a blank in the name"},
        {"Łódź's site.exp", true, "non-ASCII letters and an apostrophe; the Polish title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets its own window, because "PL" is a start argument and cannot be switched
        // on later.
        Start(c.polish ? QStringList{QStringLiteral("PL")} : QStringList{});
        // The recorded file dialogs pile up across the cases, and the check below expects exactly
        // one.
        dialogs.files.clear();
        const std::filesystem::path path = file(c.fileName);
        dialogs.push(Text(path));
        choose("eFile", "eNew");

        ASSERT_EQ(dialogs.files.size(), 1u);
        EXPECT_EQ(dialogs.files[0].title, QStringLiteral("Create new file"));
        EXPECT_EQ(dialogs.files[0].folder, Text(home()));
        EXPECT_EQ(dialogs.files[0].filter, QStringLiteral("File project - EXP|*.exp"));
        EXPECT_TRUE(dialogs.messages().isEmpty());

        EXPECT_TRUE(std::filesystem::exists(path));
        const std::filesystem::path workingCopy =
            home() / "Temp" / std::filesystem::u8path(std::string("tmp_") + c.fileName);
        EXPECT_TRUE(std::filesystem::exists(workingCopy));
        EXPECT_EQ(form->Data1.DatabaseName, Text(workingCopy));
        EXPECT_EQ(form->windowTitle(),
                  (c.polish ? QStringLiteral("VorlantaPL - ") : QStringLiteral("Vorlanta - ")) + Text(path));
        EXPECT_EQ(state.Project.ProjectPath, Text(path));

        // One source, its name the only column of DBGrid1; DBGrid3 shows every field.
        ASSERT_EQ(sources().rowCount(), 1);
        EXPECT_EQ(cell(0, "System name").toString(), QStringLiteral("New source 1"));
        // The model offers the complete row of a source. DBGrid1 hides all columns but the first,
        // while DBGrid3 uses the same model, so selecting a row in one view and reading it in the
        // other concerns the same source.
        EXPECT_EQ(sources().columnCount(), 36);
        EXPECT_FALSE(grid1()->isColumnHidden(0));
        for (int column = 1; column < 36; ++column)
            EXPECT_TRUE(grid1()->isColumnHidden(column)) << column;
        EXPECT_EQ(control<QTableView>(QStringLiteral("DBGrid3"))->model(), &sources());
        EXPECT_EQ(sources().currentRow(), 0);
        EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Source - New source 1"));

        // Tabs shown, inputs and source commands enabled; the azimuth box stays read-only.
        EXPECT_FALSE(tabs()->isHidden());
        // For Text51_0 the right-hand side is false, for other inputs true, so one comparison
        // covers the exception as well.
        for (QWidget* input : form->ProjectInputs())
            EXPECT_EQ(input->isEnabled(), input->objectName() != QLatin1String("Text51_0"))
                << input->objectName().toStdString();
        for (const char* name : {"eAddSystem", "eDeleteSystem", "eCopy"})
            EXPECT_TRUE(item(name)->isEnabled()) << name;
        EXPECT_TRUE(form->Controls().ePrintSystem->menuAction()->isEnabled());

        // The calculation line of a new project: 0 everywhere but the next point's Y, no limits file.
        for (const char* name : {"Text47", "Text44", "Text45", "Text46", "Text21", "Text54", "Text55"})
            EXPECT_EQ(box(name)->text(), QStringLiteral("0")) << name;
        EXPECT_EQ(box("Text56")->text(), QStringLiteral("1"));
        EXPECT_EQ(box("Text61")->text(), QString());
        // The bound boxes show the source: a new source's power is 0.
        EXPECT_EQ(box("Text1_0")->text(), QStringLiteral("0"));
        // New has already written the project file, so there is nothing to ask about on closing.
        EXPECT_FALSE(session().HasUnsavedChanges());
    }
}

TEST_F(ProjectPresenterTest, NewOverAnExistingFileAnsweredNoChangesNothing) {
    writeProject(file("Open.exp"), ThreeSources());
    writeProject(file("Other.exp"), test::ProjectBuilder(1));
    dialogs.setAnswerMessagesWithOk(true);
    open(file("Open.exp"));
    const QByteArray other = Bytes(file("Other.exp"));
    const QString title = form->windowTitle();
    // Open selects row 0, so row 2 marks the state before the command: if it is still current
    // afterwards, the project was not loaded again.
    sources().setCurrentRow(2);

    dialogs.boxes.clear();
    // Replies are used in the order the program asks: first the file dialog, then the question
    // about overwriting.
    dialogs.push(Text(file("Other.exp")));
    dialogs.push(Answer::No);
    choose("eFile", "eNew");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("File exists. Overwrite ?"));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("New file"));
    EXPECT_EQ(dialogs.boxes[0].buttons, Buttons::YesNo); // No is the default of every Yes/No question
    EXPECT_EQ(dialogs.boxes[0].icon, Icon::Critical);
    // Compared byte by byte: answering No must leave the existing file alone, and the checks after
    // this one cover the project that was open.
    EXPECT_EQ(Bytes(file("Other.exp")), other);
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(state.Project.ProjectPath, Text(file("Open.exp")));
    EXPECT_EQ(sources().rowCount(), 3);
    EXPECT_EQ(sources().currentRow(), 2);
    EXPECT_TRUE(form->Data1.IsBound());

    // Yes replaces it with a new project, which is then the one open.
    dialogs.push(Text(file("Other.exp")));
    dialogs.push(Answer::Yes);
    item("eNew")->trigger();
    EXPECT_EQ(state.Project.ProjectPath, Text(file("Other.exp")));
    EXPECT_EQ(sources().rowCount(), 1);
    EXPECT_EQ(
        test::TableRows(*db::Database::OpenReadOnly(file("Other.exp"), password()), QStringLiteral("Systems"))
            .size(),
        1u);
}

// --- Open ------------------------------------------------------------------------------------------------

TEST_F(ProjectPresenterTest, OpenShowsTheProjectWithItsFirstSourceSelected) {
    test::ProjectBuilder builder = ThreeSources();
    builder.source(0).name = QStringLiteral("Mast north");
    writeProject(file("Three.exp"), builder);
    // The chart count and the tab are set to something other than what Open should leave, so that
    // the zeros checked below are the work of Open.
    state.Charts.ChartMemoryCount = 3;
    tabs()->show();
    tabs()->setCurrentIndex(2);

    dialogs.push(Text(file("Three.exp")));
    choose("eFile", "eOpen");
    ASSERT_EQ(dialogs.files.size(), 1u);
    EXPECT_EQ(dialogs.files[0].title, QStringLiteral("Open file"));
    EXPECT_EQ(dialogs.files[0].folder, Text(home()));
    EXPECT_EQ(dialogs.files[0].filter, QStringLiteral("File project - EXP|*.exp"));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vorlanta - ") + Text(file("Three.exp")));
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Source - Mast north"));
    EXPECT_EQ(form->ShownTab(), 0);
    EXPECT_FALSE(tabs()->isHidden());
    EXPECT_EQ(state.Charts.ChartMemoryCount, 0);
    ASSERT_EQ(sources().rowCount(), 3);
    EXPECT_EQ(sources().currentRow(), 0);
    for (int column = 1; column < sources().columnCount(); ++column)
        EXPECT_TRUE(grid1()->isColumnHidden(column)) << column;
    EXPECT_EQ(QApplication::focusWidget(), grid1());
    EXPECT_EQ(form->HRP_VRP_header.RecordSource,
              QStringLiteral("SELECT *  FROM HRP_VRP_header  ORDER BY Kol ;"));
    EXPECT_EQ(form->HRP_VRP.RecordSource, QStringLiteral("SELECT *  FROM HRP_VRP  ORDER BY Kol, Kol_rek ;"));
    // The calculation line as stored, with "." whatever the locale would say.
    EXPECT_EQ(box("Text47")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(box("Text55")->text(), QStringLiteral("4"));
    EXPECT_EQ(box("Text56")->text(), QStringLiteral("0.5"));
    // The first source's boxes: the builder's 1 kW transmitter at 100 MHz, 30 m high.
    EXPECT_EQ(box("Text1_0")->text(), QStringLiteral("1000"));
    EXPECT_EQ(box("Text22_0")->text(), QStringLiteral("100"));
    EXPECT_EQ(box("Text12_0")->text(), QStringLiteral("30"));
    EXPECT_EQ(box("Text12_2")->text(), QStringLiteral("30"));
    EXPECT_EQ(box("Text29")->text(), QStringLiteral("Test source"));

    // Every source was computed: each has a power density, and the totals are their sum.
    double thermalPublic = 0.0;
    // Adds up the first quotient of each source by hand. SourceQuotients is indexed like the rows
    // of the list.
    for (int row = 0; row < 3; ++row) {
        EXPECT_GT(cell(row, "FM_S").toDouble(), 0.0) << row;
        thermalPublic += state.Totals.SourceQuotients.at(static_cast<std::size_t>(row))[0];
    }
    EXPECT_GT(thermalPublic, 0.0);
    // The tolerance is relative, one part in 100000 of the sum, so the check is equally strict
    // whatever the size of the quotients.
    EXPECT_NEAR(state.Totals.TotalThermalPublic, thermalPublic, 1e-5 * thermalPublic);

    // Selecting another source in the grid captions tab 1 after it.
    QTest::mouseClick(grid1()->viewport(), Qt::LeftButton, {},
                      grid1()->visualRect(sources().index(2, 0)).center());
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Source - Source 3"));
    EXPECT_EQ(box("Text29")->text(), QStringLiteral("Test source"));
}

TEST_F(ProjectPresenterTest, OpenFollowsTheProjectsLimitsFile) {
    // Start-up made UserLimits.def in the working folder.
    ASSERT_TRUE(std::filesystem::exists(file("UserLimits.def")));
    struct Case {
        const char* limitsFile;
        bool icnirpBefore;
        bool icnirpAfter;
        bool message;
        const char* why;
    };
    // Where a change is expected, icnirpBefore starts at the opposite value. With no file named
    // both starting values are tried, since one alone could not tell "kept" from "set".
    const Case cases[] = {
        {"", false, false, false, "no file named: the limits in force stay"},
        {"", true, true, false, "no file named: the limits in force stay"},
        {"UserLimits.def", true, false, false, "a file in the working folder: user limits"},
        {"C:\\Old\\Place\\UserLimits.def", true, false, false, "only the last component counts"},
        {"Missing.def", false, true, true, "a missing file: ICNIRP with the message"},
        {"..", false, true, true, "\"..\" is never a file in the working folder"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        test::ProjectBuilder builder(1);
        builder.SetGeneral("LimitsFile", QString::fromUtf8(c.limitsFile));
        // Each case writes its own file, Limits1.exp to Limits6.exp, so the window goes on from
        // case to case without an overwrite.
        const std::filesystem::path path = home() / QStringLiteral("Limits%1.exp").arg(++n).toStdString();
        writeProject(path, builder);
        state.Limits.UseIcnirpLimits = c.icnirpBefore;
        dialogs.clear();
        dialogs.boxes.clear();
        dialogs.push(Text(path));
        if (c.message)
            dialogs.push(Answer::Ok);
        item("eOpen")->trigger();
        EXPECT_EQ(state.Limits.UseIcnirpLimits, c.icnirpAfter);
        // The box shows the text as stored, including an old full path, although only its last
        // component is used to find the file.
        EXPECT_EQ(box("Text61")->text(), QString::fromUtf8(c.limitsFile));
        if (c.message) {
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            // The message joins the working folder and the stored text, so for "Missing.def" it
            // shows the place where the file was expected.
            EXPECT_EQ(
                dialogs.boxes[0].text,
                QStringLiteral("User defined File Limits %1 \nnot found. Current settings is ICNIRP limits.")
                    .arg(Text(home() / std::string(c.limitsFile))));
            EXPECT_EQ(dialogs.boxes[0].buttons, Buttons::Ok);
        } else {
            EXPECT_TRUE(dialogs.boxes.empty());
        }
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Vorlanta - ") + Text(path)); // the open went on
    }
}

TEST_F(ProjectPresenterTest, OpenCancelledKeepsTheOpenProject) {
    writeProject(file("Three.exp"), ThreeSources());
    open(file("Three.exp"));
    sources().setCurrentRow(1);
    const QString title = form->windowTitle();
    // Cancel stands for a closed file dialog, which the command must take as "do nothing".
    dialogs.push(Cancel{});
    item("eOpen")->trigger();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_FALSE(tabs()->isHidden());
    EXPECT_EQ(sources().currentRow(), 1);
    EXPECT_TRUE(session().IsOpen());

    // Without a project, the tabs stay hidden.
    Start({});
    dialogs.push(Cancel{});
    item("eOpen")->trigger();
    EXPECT_TRUE(tabs()->isHidden());
}

// Open computes every source without ground reflection, whatever the box shows; the box then
// recomputes every source with it (the power density rises by 1.6 squared) and without it again, each
// time returning to the source that was current by its position, also among sources of the same name.
TEST_F(ProjectPresenterTest, GroundReflectionRecomputesEverySourceAndReturnsByPosition) {
    test::ProjectBuilder builder(3);
    builder.source(0).name = QStringLiteral("Twin");
    builder.source(1).name = QStringLiteral("Twin");
    writeProject(file("Twins.exp"), builder);
    // The box is ticked before Open on purpose, to show that opening a project leaves it ticked.
    QCheckBox* ground = control<QCheckBox>(QStringLiteral("Check1_0"));
    ground->setEnabled(true);
    ground->setChecked(true);
    open(file("Twins.exp"));
    ASSERT_TRUE(ground->isChecked());
    // Holds the power density of each source without ground reflection, the base for the ratios
    // below.
    std::vector<double> plain;
    for (int row = 0; row < 3; ++row)
        plain.push_back(cell(row, "FM_S").toDouble());
    // The source that is current after Open is recalculated by the selection work, with the box.
    plain[0] /= 2.56;

    // Recomputed with the box as it is now: ticked.
    sources().setCurrentRow(1);
    // The box is cleared first so that the click ticks it; a click on a ticked box would clear it.
    ground->setChecked(false);
    QTest::mouseClick(ground, Qt::LeftButton);
    ASSERT_TRUE(ground->isChecked());
    // Rows 0 and 1 are both called "Twin". A return by name could land on row 0, and the tab
    // caption would look the same, so the row number is what proves the return by position.
    EXPECT_EQ(sources().currentRow(), 1);
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Source - Twin"));
    for (int row = 0; row < 3; ++row) {
        ASSERT_GT(plain[row], 0.0);
        // The field strength grows by 1.6, the power density by its square: 1.6 x 1.6 = 2.56. The
        // quotient is checked for each source, not just the current one.
        EXPECT_NEAR(cell(row, "FM_S").toDouble() / plain[row], 2.56, 1e-5) << row;
    }
    // Check1_1 follows although only Check1_0 was clicked.
    EXPECT_TRUE(control<QCheckBox>(QStringLiteral("Check1_1"))->isChecked());

    sources().setCurrentRow(2);
    QTest::mouseClick(ground, Qt::LeftButton);
    EXPECT_EQ(sources().currentRow(), 2);
    // The second click clears the box. The quotients back at 1 show that a recalculation starts
    // from the source's data and does not multiply the stored results once more.
    for (int row = 0; row < 3; ++row)
        EXPECT_NEAR(cell(row, "FM_S").toDouble() / plain[row], 1.0, 1e-6) << row;
}

// --- Save and Save as -------------------------------------------------------------------------------

TEST_F(ProjectPresenterTest, SaveAsksBeforeReplacingAndWritesTheWorkingCopy) {
    writeProject(file("Three.exp"), ThreeSources());
    open(file("Three.exp"));
    renameInGrid(2, QStringLiteral("Renamed"));
    EXPECT_TRUE(session().HasUnsavedChanges());
    // Both snapshots are taken after the rename, so they show what the command does and not what
    // the edit did.
    const QByteArray before = Bytes(file("Three.exp"));
    const QByteArray workingBefore = Bytes(workingCopyOf(QStringLiteral("Three.exp")));
    const QString title = form->windowTitle();

    // No: the file, the working copy and the window as they were.
    dialogs.push(Answer::No);
    choose("eFile", "eSave");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("File exists. Overwrite ?"));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("New file"));
    EXPECT_EQ(dialogs.boxes[0].buttons, Buttons::YesNo);
    EXPECT_EQ(dialogs.boxes[0].icon, Icon::Critical);
    EXPECT_EQ(Bytes(file("Three.exp")), before);
    EXPECT_EQ(Bytes(workingCopyOf(QStringLiteral("Three.exp"))), workingBefore);
    EXPECT_EQ(form->windowTitle(), title);
    // The edit survives a refused Save and is still there for the second attempt.
    EXPECT_EQ(cell(2, "System name").toString(), QStringLiteral("Renamed"));

    // Yes: the project file holds the working copy's rows, the edit among them.
    dialogs.push(Answer::Yes);
    choose("eFile", "eSave");
    EXPECT_TRUE(dialogs.allRepliesUsed());
    EXPECT_FALSE(session().HasUnsavedChanges());
    const auto saved = test::TableRows(*db::Database::OpenReadOnly(file("Three.exp"), password()),
                                       QStringLiteral("Systems"));
    ASSERT_EQ(saved.size(), 3u);
    // Row 2 of the list is the third stored row. Finding the new name there shows that the edit
    // reached the project file and not just the working copy.
    EXPECT_NE(saved[2].find("Renamed"), std::string::npos);
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_EQ(sources().rowCount(), 3);
    // Save leaves the window bound to its data, with the same columns hidden as after Open.
    EXPECT_TRUE(form->Data1.IsBound());
    for (int column = 1; column < sources().columnCount(); ++column)
        EXPECT_TRUE(grid1()->isColumnHidden(column)) << column;
}

TEST_F(ProjectPresenterTest, SaveFailuresKeepTheFileAndTheProjectOpen) {
    writeProject(file("Three.exp"), ThreeSources());
    open(file("Three.exp"));
    renameInGrid(0, QStringLiteral("Edited"));
    const QByteArray before = Bytes(file("Three.exp"));
    const QByteArray workingBefore = Bytes(workingCopyOf(QStringLiteral("Three.exp")));
    const QString title = form->windowTitle();

    struct Case {
        const char* why;
        std::function<void(db::faults::Injection&)> fault;
    };
    // The writes of a new project file, then the GeneralData row: the next is a source's row.
    int sourceRowWrite = 0;
    {
        // Counts the writes that creating an empty project takes, instead of fixing a number that
        // a new table would make wrong. The enclosing block ends this injection before the cases
        // install their own.
        db::faults::Injection counting;
        CreateProjectDatabase(file("counted.exp"), password());
        // If the empty file took 10 writes, the GeneralData row would be the 11th and the first
        // source's row the 12th, hence the + 2. The fault then strikes when the new file is partly
        // filled.
        sourceRowWrite = counting.writesInTransactions() + 2;
        std::filesystem::remove(file("counted.exp"));
    }
    const Case cases[] = {
        {"a row write fails midway",
         [sourceRowWrite](db::faults::Injection& f) { f.FailWrite(sourceRowWrite); }},
        {"the rename into place fails",
         [](db::faults::Injection& f) { f.FailFileStep(db::faults::FileStep::Rename); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        dialogs.clear();
        dialogs.push(Answer::Yes); // replace it
        dialogs.push(Answer::Ok);  // the error
        {
            // The fault lasts until the end of this block, so the checks that follow read the
            // files under normal conditions.
            db::faults::Injection injection;
            c.fault(injection);
            item("eSave")->trigger();
        }
        // The overwrite question comes first and the error second.
        ASSERT_EQ(dialogs.messages().size(), 2);
        EXPECT_TRUE(dialogs.messages()[1].startsWith(QStringLiteral("Error - ")))
            << dialogs.messages()[1].toStdString();
        EXPECT_EQ(Bytes(file("Three.exp")), before);
        // The working copy matters as much as the project file here: it holds the only copy of the
        // edit once the save has failed.
        EXPECT_EQ(Bytes(workingCopyOf(QStringLiteral("Three.exp"))), workingBefore);
        EXPECT_EQ(form->windowTitle(), title);
        EXPECT_TRUE(session().IsOpen());
        EXPECT_TRUE(form->Data1.IsBound());
        EXPECT_EQ(sources().rowCount(), 3);
        EXPECT_EQ(cell(0, "System name").toString(), QStringLiteral("Edited"));
        // The project must still count as changed, otherwise closing the window would drop the
        // edit without a question. The next case also starts from this state.
        EXPECT_TRUE(session().HasUnsavedChanges());
    }

    // Save as onto the working copy itself is refused, the project stays open.
    dialogs.clear();
    // The working copy exists, so the overwrite question comes before the refusal; the two replies
    // are queued in that order.
    dialogs.push(Text(workingCopyOf(QStringLiteral("Three.exp"))));
    dialogs.push(Answer::Yes);
    dialogs.push(Answer::Ok);
    item("eCopy")->trigger();
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[1].startsWith(QStringLiteral("Error - ")));
    EXPECT_EQ(form->windowTitle(), title);
    EXPECT_TRUE(session().IsOpen());
    EXPECT_EQ(sources().rowCount(), 3);
}

TEST_F(ProjectPresenterTest, SaveAsWritesTheChosenFileWhichThenIsTheProject) {
    writeProject(file("Three.exp"), ThreeSources());
    open(file("Three.exp"));
    const QByteArray before = Bytes(file("Three.exp"));
    const std::filesystem::path copy = file("Copy of three");

    dialogs.push(Text(copy)); // typed without ".exp": taken as typed
    choose("eFile", "eCopy");
    // Entry 0 is the dialog of Open, entry 1 that of Save as.
    ASSERT_EQ(dialogs.files.size(), 2u);
    EXPECT_EQ(dialogs.files[1].title, QStringLiteral("Save as ..."));
    EXPECT_EQ(dialogs.files[1].folder, Text(home()));
    EXPECT_EQ(dialogs.files[1].filter, QStringLiteral("File project - EXP|*.exp"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vorlanta - ") + Text(copy));
    EXPECT_EQ(state.Project.ProjectPath, Text(copy));
    EXPECT_EQ(Bytes(file("Three.exp")), before);
    // The working copy keeps its name and holds what the new file holds.
    EXPECT_EQ(form->Data1.DatabaseName, Text(workingCopyOf(QStringLiteral("Three.exp"))));
    // The session lets go of the working copy before it is opened a second time for the
    // comparison.
    session().Release();
    EXPECT_EQ(test::ProjectRows(*db::Database::OpenReadOnly(copy, password())),
              test::ProjectRows(
                  *db::Database::OpenReadOnly(workingCopyOf(QStringLiteral("Three.exp")), password())));
}

// --- Source commands -------------------------------------------------------------------------------

TEST_F(ProjectPresenterTest, RemoveThenAddGivesTheNextOrderNumberAndAnUnusedName) {
    writeProject(file("Three.exp"), test::ProjectBuilder(3));
    open(file("Three.exp"));
    // Takes the middle source, order number 2, so that a gap is left between 1 and 3.
    sources().setCurrentRow(1);

    // No, the default, removes nothing.
    dialogs.push(Answer::No);
    choose("eOperating", "eDeleteSystem");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Delete source?"));
    EXPECT_EQ(dialogs.boxes[0].title, QStringLiteral("Deleting source"));
    EXPECT_EQ(dialogs.boxes[0].buttons, Buttons::YesNo);
    EXPECT_EQ(dialogs.boxes[0].icon, Icon::Critical);
    EXPECT_EQ(sources().rowCount(), 3);

    dialogs.push(Answer::Yes);
    choose("eOperating", "eDeleteSystem");
    ASSERT_EQ(sources().rowCount(), 2);
    EXPECT_EQ(sources().currentRow(), 0); // the first source is current
    // The remaining sources keep their numbers; the gap is not closed.
    EXPECT_EQ(cell(1, "Kolejnosc").toInt(), 3);
    EXPECT_TRUE(session().HasUnsavedChanges());

    choose("eOperating", "eAddSystem");
    ASSERT_EQ(sources().rowCount(), 3);
    // The new number is one above the largest in use, 3 + 1 = 4. Neither the gap at 2 nor the
    // count of rows decides it.
    EXPECT_EQ(cell(2, "Kolejnosc").toInt(), 4);
    EXPECT_EQ(cell(2, "System name").toString(), QStringLiteral("New source 3"));
    EXPECT_EQ(sources().currentRow(), 2); // the new source is current
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Source - New source 3"));
    EXPECT_EQ(box("Text1_0")->text(), QStringLiteral("0"));
    EXPECT_EQ(QApplication::focusWidget(), grid1());
    // The list of antenna heights has to grow and shrink with the sources; it has one entry for
    // each of the three again.
    EXPECT_EQ(state.Project.SourceAntennaHeights.size(), 3u);
}

TEST_F(ProjectPresenterTest, RemoveWithOneSourceLeftAsksNothing) {
    writeProject(file("One.exp"), test::ProjectBuilder(1));
    open(file("One.exp"));
    choose("eOperating", "eDeleteSystem");
    // The last source cannot be deleted, and the command returns without a question, so no reply
    // is queued.
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(sources().rowCount(), 1);
    EXPECT_FALSE(session().HasUnsavedChanges());
}

TEST_F(ProjectPresenterTest, CopySourceCopiesItsEmbeddedThreeDimensionalPattern) {
    test::ProjectBuilder builder(2);
    builder.source(0).WithPattern(test::ThreeDPattern(0.5f));
    writeProject(file("ThreeD.exp"), builder);
    open(file("ThreeD.exp"));
    sources().setCurrentRow(0);

    choose("eOperating", "eCopySource");
    ASSERT_EQ(sources().rowCount(), 3);
    // The copy goes to the end of the list and becomes the current source, as an added one does.
    EXPECT_EQ(sources().currentRow(), 2);
    EXPECT_EQ(cell(2, "Kolejnosc").toInt(), 3);
    EXPECT_EQ(cell(2, "System name").toString(), QStringLiteral("New source 3"));
    EXPECT_EQ(cell(2, "VRPfile").toString(), cell(0, "VRPfile").toString());
    EXPECT_TRUE(cell(2, "Description").isNull()); // not copied
    // Pattern rows belong to a source through its order number, so the copy needs its own set
    // stored under 3. The header row is checked separately below.
    EXPECT_EQ(test::RowsUnderOrder(session().Database(), "HRP_VRP", 3), test::kThreeDPatternRows);
    EXPECT_EQ(test::RowsUnderOrder(session().Database(), "HRP_VRP_header", 3), 1);
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Source - New source 3"));
}

// Removing the source with the largest number, whose pattern is embedded, and copying another source
// with a pattern: the copy reuses the number, and only its own pattern is stored under it.
TEST_F(ProjectPresenterTest, ACopyUnderAReusedNumberKeepsOnlyItsOwnPattern) {
    test::ProjectBuilder builder(3);
    builder.source(0).WithPattern(test::TwoCutPattern(0.25f));
    builder.source(2).WithPattern(test::ThreeDPattern(0.75f));
    writeProject(file("Reuse.exp"), builder);
    open(file("Reuse.exp"));

    // Row 2 has order number 3. With it gone the largest number left is 2, so the next source gets
    // 3 again.
    sources().setCurrentRow(2);
    dialogs.push(Answer::Yes);
    item("eDeleteSystem")->trigger();
    sources().setCurrentRow(0);
    item("eCopySource")->trigger();

    ASSERT_EQ(sources().rowCount(), 3);
    EXPECT_EQ(cell(2, "Kolejnosc").toInt(), 3);
    db::Database& database = session().Database();
    EXPECT_EQ(test::RowsUnderOrder(database, "HRP_VRP_header", 3), 1);
    // If the deleted source's pattern rows had stayed, they would be counted here together with
    // the copy's own, as both lie under number 3.
    EXPECT_EQ(test::RowsUnderOrder(database, "HRP_VRP", 3), test::kTwoCutPatternRows);
    // The deleted pattern holds 0.75 and the copied one 0.25. When the smallest and the largest
    // value are both 0.25, no row of the old pattern is left among them.
    auto values = database.OpenRecordset(
        QStringLiteral("SELECT min(F_value), max(F_value) FROM HRP_VRP WHERE Kol = ?"), {3});
    EXPECT_FLOAT_EQ(values->Field(0).toFloat(), 0.25f);
    EXPECT_FLOAT_EQ(values->Field(1).toFloat(), 0.25f);
}

// --- Unsaved changes ---------------------------------------------------------------------------------

TEST_F(ProjectPresenterTest, UnsavedChangesAreAskedAboutBeforeNewOpenAndClosing) {
    writeProject(file("Three.exp"), ThreeSources());
    open(file("Three.exp"));
    renameInGrid(1, QStringLiteral("Changed"));
    const QString title = form->windowTitle();
    const QByteArray fileBefore = Bytes(file("Three.exp"));
    // Called after each cancelled command. It looks at the last recorded box, because boxes grows
    // from one command to the next.
    const auto expectUnchanged = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(form->windowTitle(), title);
        EXPECT_TRUE(session().IsOpen());
        EXPECT_TRUE(session().HasUnsavedChanges());
        EXPECT_EQ(cell(1, "System name").toString(), QStringLiteral("Changed"));
        EXPECT_EQ(Bytes(file("Three.exp")), fileBefore);
        EXPECT_TRUE(form->isVisible());
        ASSERT_FALSE(dialogs.boxes.empty());
        EXPECT_EQ(dialogs.boxes.back().text, QStringLiteral("Save changes to the project?"));
        EXPECT_EQ(dialogs.boxes.back().buttons, Buttons::YesNoCancel);
        EXPECT_TRUE(dialogs.allRepliesUsed()); // and no file dialog followed
    };

    dialogs.push(Answer::Cancel);
    item("eNew")->trigger();
    expectUnchanged("New");
    dialogs.push(Answer::Cancel);
    item("eOpen")->trigger();
    expectUnchanged("Open");
    dialogs.push(Answer::Cancel);
    // close() returns false when the window refuses to close, which is how Cancel reaches the
    // caller.
    EXPECT_FALSE(form->close());
    expectUnchanged("closing");

    // No goes on without saving: the dialog of Open follows.
    dialogs.push(Answer::No);
    // Cancelling the file dialog keeps the project open with its edit unsaved, and the last step
    // below needs exactly that.
    dialogs.push(Cancel{});
    item("eOpen")->trigger();
    EXPECT_EQ(Bytes(file("Three.exp")), fileBefore);
    EXPECT_TRUE(dialogs.allRepliesUsed());

    // Yes saves first, then the window closes.
    dialogs.push(Answer::Yes);
    EXPECT_TRUE(form->close());
    const auto saved = test::TableRows(*db::Database::OpenReadOnly(file("Three.exp"), password()),
                                       QStringLiteral("Systems"));
    ASSERT_EQ(saved.size(), 3u);
    // Reading the file after the window has closed shows that the save was complete before the
    // window went.
    EXPECT_NE(saved[1].find("Changed"), std::string::npos);
}

// --- Files that are not projects -------------------------------------------------------------------

TEST_F(ProjectPresenterTest, AFileThatIsNotAProjectLeavesTheWindowWithoutAProject) {
    writeProject(file("Good.exp"), ThreeSources());
    {
        QFile random(Text(file("random.exp")));
        ASSERT_TRUE(random.open(QIODevice::WriteOnly));
        QByteArray bytes(8192, '\0');
        // Uses the global generator, so the contents differ from run to run. The expected result,
        // a refusal, is the same for them all.
        for (char& b : bytes)
            b = static_cast<char>(QRandomGenerator::global()->bounded(256));
        random.write(bytes);
    }
    {
        QFile text(Text(file("notes.exp")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("Site survey notes\r\nnot a project\r\n");
    }
    // A database of the program's own password with other tables: the limits file start-up made.
    std::filesystem::copy_file(file("UserLimits.def"), file("limits.exp"));
    // A proper project in every respect except the password it is encrypted with.
    ThreeSources().Write(file("locked.exp"), QStringLiteral("an0sw3hsrcwx2jz217"));

    for (const char* name : {"random.exp", "notes.exp", "limits.exp", "locked.exp"}) {
        SCOPED_TRACE(name);
        // Each file is tried without a project and over an open one, because the second case also
        // has to give up what was loaded before.
        for (const bool projectOpen : {false, true}) {
            SCOPED_TRACE(projectOpen ? "with a project open before" : "without a project");
            if (projectOpen)
                open(file("Good.exp"));
            const QByteArray before = Bytes(file(name));
            // Drops what opening the good project recorded, so the single message counted below
            // belongs to the refused file.
            dialogs.clear();
            dialogs.push(Text(file(name)));
            dialogs.push(Answer::Ok);
            item("eOpen")->trigger();
            ASSERT_EQ(dialogs.messages().size(), 1);
            EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - ")));
            // The prefix "Error - " has 8 characters, so a length above 12 asks for at least 5
            // characters of explanation.
            EXPECT_GT(dialogs.messages()[0].size(), 12); // with a reason
            EXPECT_EQ(Bytes(file(name)), before);
            // The project that was open before is gone too: a refused Open does not return to it.
            expectNoProject(name);
            // The window works on: a good project opens.
            open(file("Good.exp"));
            EXPECT_EQ(sources().rowCount(), 3);
            // Start destroys the window without going through TearDown, so the project is marked
            // saved first, as TearDown does.
            session().MarkSaved();
            Start({});
        }
    }
}

// Project files damaged at random places: each either opens or is refused with a message, and is never
// written; the window stays usable.
TEST_F(ProjectPresenterTest, MutatedProjectFilesAreOpenedOrRefusedCleanly) {
    writeProject(file("Good.exp"), ThreeSources());
    const QByteArray good = Bytes(file("Good.exp"));
    // A fixed seed gives the same damage in each run, so a failing round can be repeated by its
    // number.
    QRandomGenerator random(8);
    dialogs.setAnswerMessagesWithOk(true);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        QByteArray bytes = good;
        // bounded(16) gives 0 to 15, so between 1 and 16 places are hit.
        const int flips = 1 + static_cast<int>(random.bounded(16u));
        // The XOR value lies between 1 and 255 and is never 0, so each hit changes the byte it
        // lands on.
        for (int i = 0; i < flips; ++i)
            bytes[static_cast<qsizetype>(random.bounded(static_cast<quint32>(bytes.size())))] ^=
                static_cast<char>(1 + random.bounded(255u));
        // Rounds 3, 7 and 11 are also cut to a random length, which can be anything from empty to
        // one byte short.
        if (round % 4 == 3)
            bytes.truncate(static_cast<qsizetype>(random.bounded(static_cast<quint32>(bytes.size()))));
        const std::filesystem::path path = home() / QStringLiteral("mutated%1.exp").arg(round).toStdString();
        {
            QFile out(Text(path));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        dialogs.clear();
        open(path);
        // Damage may land where it does no harm, so both results are accepted. What is checked is
        // that the window agrees with the session about which one it was.
        if (session().IsOpen()) {
            // Opened: brought up to date in place (its index rebuilt).
            EXPECT_EQ(form->windowTitle(), QStringLiteral("Vorlanta - ") + Text(path));
        } else {
            EXPECT_EQ(Bytes(path), bytes);
            expectNoProject("refused");
        }
        // Prevents the question about unsaved changes from taking the file name queued for the
        // next round.
        session().MarkSaved();
    }
}

// --- Older layouts and missing pattern files ------------------------------------------------------------

TEST_F(ProjectPresenterTest, OpenOfAnOldestLayoutFileShowsItsSourcesAndTheLineOfItsCompanion) {
    const std::filesystem::path path = file("Old site.exp");
    test::WriteOlderProject(path,
                            test::OldestLayout({{QStringLiteral("West"), 1.5f, 20.0f, 0, {}},
                                                {QStringLiteral("East"), 3.0f, 35.0f, 0, {}}}),
                            password());
    // The companion shares the project's base name and lies beside it. Its distances give a line
    // from 10 to 60 with a step of 12.5 - 10 = 2.5; the wide last gap of 45 does not affect the
    // step.
    test::WriteCompanion(file("Old site.sxp"), {10.0f, 12.5f, 15.0f, 60.0f}, password());
    open(path);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vorlanta - ") + Text(path));
    ASSERT_EQ(sources().rowCount(), 2);
    EXPECT_EQ(cell(0, "System name").toString(), QStringLiteral("West"));
    EXPECT_EQ(cell(1, "System name").toString(), QStringLiteral("East"));
    // An order number of 2 for the second source, in the same place where a current project stores
    // it.
    EXPECT_EQ(cell(1, "Kolejnosc"), db::Value(2));
    // The same number of columns as a new project, so the rest of the window need not know that
    // the file had an older layout.
    EXPECT_EQ(sources().columnCount(), 36);
    EXPECT_EQ(tabs()->tabText(1), QStringLiteral("Source - West"));
    // The line: the first source's observation height, the companion's distances, pointing north.
    EXPECT_EQ(box("Text47")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(box("Text44")->text(), QStringLiteral("10"));
    EXPECT_EQ(box("Text45")->text(), QStringLiteral("60"));
    EXPECT_EQ(box("Text46")->text(), QStringLiteral("2.5"));
    EXPECT_EQ(box("Text56")->text(), QStringLiteral("1"));
    EXPECT_EQ(box("Text61")->text(), QString());
    EXPECT_GT(cell(1, "FM_S").toDouble(), 0.0);
    // Saved and opened again it is a project like any other.
    dialogs.push(Answer::Yes);
    item("eSave")->trigger();
    open(path);
    // The overwrite question of the Save is still among the messages, so only those containing
    // "Error" are looked for.
    EXPECT_TRUE(dialogs.messages().filter(QStringLiteral("Error")).isEmpty())
        << dialogs.messages().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(sources().rowCount(), 2);
}

// A missing pattern file is named once each time its source becomes current: Open names every source
// whose file is missing in one message; a later selection of such a source names its file again, while
// showing the same source anew (ground reflection, Save) says nothing.
TEST_F(ProjectPresenterTest, MissingPatternFilesAreNamedOnceWhenTheirSourceBecomesCurrent) {
    test::ProjectBuilder builder(3);
    builder.source(0).Set("VRPfile", QStringLiteral("C:\\Antennas\\gone.vlp"));
    // Found in the Library: embedded by the open, named in no message.
    builder.source(1).Set("VRPfile", QStringLiteral("panel.vlp"));
    builder.source(2).Set("VRPfile", QStringLiteral("lost.vl3"));
    writeProject(file("Missing.exp"), builder);
    std::filesystem::create_directories(home() / "Library");
    // The name in the folder equals the one stored for source 2, so this is the only one of the
    // three files that can be found.
    test::PatternFileBuilder().WriteLibraryFile(home() / "Library" / "panel.vlp");
    dialogs.setAnswerMessagesWithOk(true);
    const QString title = QStringLiteral("Vorlanta");

    open(file("Missing.exp"));
    ASSERT_EQ(dialogs.boxes.size(), 1u) << dialogs.messages().join(QStringLiteral(" / ")).toStdString();
    // With several files missing, each line carries the source's name before its file, because the
    // message speaks for the whole project. Source 2 is absent, since its file was found.
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("File with HRP and VRP not found!\rSource 1: C:\\Antennas\\gone.vlp\r"
                             "Source 3: lost.vl3\rCopy file to Library directory or set "
                             "VLP/VL3 file"));
    EXPECT_EQ(dialogs.boxes[0].title, title);
    EXPECT_EQ(dialogs.boxes[0].buttons, Buttons::Ok);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vorlanta - ") + Text(file("Missing.exp")));
    EXPECT_EQ(sources().currentRow(), 0);

    // Empties the recorded boxes, runs the action and returns the texts shown meanwhile, in order.
    // Comparing the complete list also catches a message that comes twice.
    const auto shownAfter = [&](const std::function<void()>& action) {
        dialogs.boxes.clear();
        action();
        QStringList texts;
        for (const auto& shown : dialogs.boxes)
            texts << shown.text;
        return texts;
    };
    const QString lost = QStringLiteral("File with HRP and VRP not found!\rlost.vl3\rCopy file to Library "
                                        "directory or set VLP/VL3 file");
    const QString gone = QStringLiteral("File with HRP and VRP not found!\rC:\\Antennas\\gone.vlp\rCopy file "
                                        "to Library directory or set VLP/VL3 file");
    EXPECT_EQ(shownAfter([&] { sources().setCurrentRow(1); }), QStringList());
    EXPECT_TRUE(state.CurrentPattern.HoldsPatternOf(2, QStringLiteral("panel.vlp")));
    // The rows lie under order number 2 in the working copy, so the pattern found in the folder is
    // now part of the open project.
    EXPECT_EQ(test::RowsUnderOrder(session().Database(), "HRP_VRP", 2), 722);
    EXPECT_EQ(shownAfter([&] { sources().setCurrentRow(2); }), QStringList{lost});
    EXPECT_EQ(dialogs.boxes.at(0).title, title);
    // Row 2 is current already. Selecting it once more makes no source newly current, so its file
    // is not named a second time.
    EXPECT_EQ(shownAfter([&] { sources().setCurrentRow(2); }), QStringList());
    EXPECT_EQ(shownAfter(
                  [&] { QTest::mouseClick(control<QCheckBox>(QStringLiteral("Check1_0")), Qt::LeftButton); }),
              QStringList());
    EXPECT_EQ(sources().currentRow(), 2);
    // Save makes the first source current again: its file is named, once.
    EXPECT_EQ(shownAfter([&] {
                  dialogs.push(Answer::Yes); // "File exists. Overwrite ?"
                  item("eSave")->trigger();
              }),
              (QStringList{QStringLiteral("File exists. Overwrite ?"), gone}));
    // Save moved from row 2 back to row 0, which explains why the file of source 1 was named and
    // not that of source 3.
    EXPECT_EQ(sources().currentRow(), 0);
    EXPECT_EQ(shownAfter([&] { sources().setCurrentRow(0); }), QStringList());
    EXPECT_EQ(shownAfter([&] { sources().setCurrentRow(2); }), QStringList{lost});

    // One source whose file is missing: the lookup's own message, naming the file as stored.
    test::ProjectBuilder one(2);
    one.source(1).Set("VRPfile", QStringLiteral("lost.vl3"));
    writeProject(file("One missing.exp"), one);
    // One missing file gives the short form without the source's name, although the source
    // concerned is the second and the first one is current after Open.
    EXPECT_EQ(shownAfter([&] { open(file("One missing.exp")); }), QStringList{lost});
    // Becoming current names the file once more: the message shown by Open does not count for the
    // later selection.
    EXPECT_EQ(shownAfter([&] { sources().setCurrentRow(1); }), QStringList{lost});
}

// --- A picture --------------------------------------------------------------------------------------

TEST_F(ProjectPresenterTest, Screenshot) {
    writeProject(file("Site north.exp"), ThreeSources());
    open(file("Site north.exp"));
    // The pictures are taken without comparing them; the test passes if the window can be shown
    // and drawn on both tabs.
    test::SaveScreenshot(*form, QStringLiteral("ProjectPresenter-open-tab0.png"));
    tabs()->setCurrentIndex(2);
    test::SaveScreenshot(*form, QStringLiteral("ProjectPresenter-open-tab2.png"));
}

} // namespace
} // namespace vorlanta::ui

namespace vorlanta::ui {
namespace {

// While a line run is under way (it lets the window answer between sources), the commands that would
// change or replace the working copy it writes are refused.
TEST_F(ProjectPresenterTest, ProjectCommandsWaitForALineRun) {
    writeProject(file("Run.exp"), ThreeSources());
    open(file("Run.exp"));
    ASSERT_TRUE(session().IsOpen());
    const QByteArray before = Bytes(file("Run.exp"));
    // Takes the same hold that a line run takes, so the commands see a run under way without one
    // being calculated. It lasts until running is reset.
    std::optional<RunGuard::Hold> running = state.Runs.Take(RunKind::Line);
    ASSERT_TRUE(running);
    for (const char* command :
         {"eNew", "eOpen", "eSave", "eCopy", "eAddSystem", "eCopySource", "eDeleteSystem"}) {
        SCOPED_TRACE(command);
        dialogs.clear();
        dialogs.push(Answer::Ok);
        // Enabled by hand, because trigger() does nothing on a disabled item. The command itself
        // has to refuse, whatever the menu shows at that moment.
        item(command)->setEnabled(true);
        item(command)->trigger();
        // The refusal is the only message: the command stops before it asks about overwriting or
        // deleting and before it opens a file dialog.
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("A line calculation is under way.")});
        EXPECT_TRUE(dialogs.allRepliesUsed());
        EXPECT_EQ(sources().rowCount(), 3);
    }
    // Ends the pretended run before the file is compared, so nothing holds the lock when TearDown
    // destroys the window.
    running.reset();
    EXPECT_EQ(Bytes(file("Run.exp")), before);
    EXPECT_EQ(state.Project.ProjectPath, Text(file("Run.exp")));
}

} // namespace
} // namespace vorlanta::ui

namespace vorlanta::ui {
namespace {

// A value stored past the field checks, as another program or damage leaves it.
void StoreRawText(const std::filesystem::path& path, const QString& password, const char* sql,
                  const char* value) {
    auto database = db::Database::Open(path, password);
    sqlite3* handle = db::detail::RawAccess::Handle(*database);
    // Switches the CHECK constraints off for this connection only. The file keeps them, and
    // whoever opens it later has them in force.
    ASSERT_EQ(sqlite3_exec(handle, "PRAGMA ignore_check_constraints=ON", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr), SQLITE_OK);
    // Bound as text on purpose. SQLite keeps a text that does not look like a number as text even
    // in a numeric column, so "abc" really ends up in the field.
    sqlite3_bind_text(statement, 1, value, -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    // One changed row proves that the WHERE clause met exactly the intended source.
    EXPECT_EQ(sqlite3_changes(handle), 1);
    // The statement is finalized before Close, since SQLite does not fully close a connection that
    // still has prepared statements.
    sqlite3_finalize(statement);
    database->Close();
}

TEST_F(ProjectPresenterTest, OpenRefusesAProjectWhoseStoredValueCouldNotBeSaved) {
    writeProject(file("Damaged.exp"), ThreeSources());
    StoreRawText(file("Damaged.exp"), password(), "UPDATE Systems SET Pnad = ? WHERE Kolejnosc = 2", "abc");
    const QByteArray before = Bytes(file("Damaged.exp"));
    dialogs.push(Text(file("Damaged.exp")));
    dialogs.push(Answer::Ok);
    choose("eFile", "eOpen");
    EXPECT_TRUE(dialogs.allRepliesUsed());
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString message = dialogs.messages()[0];
    EXPECT_TRUE(message.startsWith(QStringLiteral("Error - "))) << message.toStdString();
    // The message has to lead the user to the value: it names the source by its name and the field
    // by its column.
    EXPECT_TRUE(message.contains(QStringLiteral("source \"Source 2\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("'Pnad'"))) << message.toStdString();
    // A refused file stays as it was, so its damage can still be examined or repaired elsewhere.
    EXPECT_EQ(Bytes(file("Damaged.exp")), before);
    expectNoProject("after the refused Open");

    // The same project without the bad value opens, takes a new source and saves.
    writeProject(file("Sound.exp"), ThreeSources());
    dialogs.clear();
    open(file("Sound.exp"));
    ASSERT_TRUE(session().IsOpen());
    choose("eOperating", "eAddSystem");
    dialogs.push(Answer::Yes);
    choose("eFile", "eSave");
    // The overwrite question is the only message, so neither adding the source nor saving reported
    // an error.
    EXPECT_TRUE(dialogs.messages().size() == 1)
        << dialogs.messages().join(QStringLiteral(" / ")).toStdString();
    // Three sources from the builder and the added one make four rows in the saved file.
    EXPECT_EQ(
        test::TableRows(*db::Database::OpenReadOnly(file("Sound.exp"), password()), QStringLiteral("Systems"))
            .size(),
        4u);
}

TEST_F(ProjectPresenterTest, OpenReadsACurrentProjectFileWithoutReplacingIt) {
    writeProject(file("Linked.exp"), ThreeSources());
    // The second name makes a replacement visible: a new file renamed over "Linked.exp" would have
    // another inode, and the old content would be left with one link under the other name.
    std::filesystem::create_hard_link(file("Linked.exp"), file("Other name.exp"));
    struct stat before {};
    ASSERT_EQ(::stat(file("Linked.exp").c_str(), &before), 0);
    open(file("Linked.exp"));
    ASSERT_TRUE(session().IsOpen());
    struct stat after {};
    ASSERT_EQ(::stat(file("Linked.exp").c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    // The change time moves with any write to the file and with changes to its permissions or
    // links. Seconds and nanoseconds are both compared, as a quick rewrite could fall within the
    // same second.
    EXPECT_EQ(after.st_ctim.tv_sec, before.st_ctim.tv_sec);
    EXPECT_EQ(after.st_ctim.tv_nsec, before.st_ctim.tv_nsec);
}

TEST_F(ProjectPresenterTest, SaveRemovesWhatAKilledSaveOfTheSameFileLeft) {
    writeProject(file("Site.exp"), ThreeSources());
    open(file("Site.exp"));
    // The id of a process that has already ended, standing for the save that was killed.
    const qint64 child = test::EndedProcessId();
    // Builds the name of a save's temporary file, which carries the process id and the host name.
    // For process 77 on "box" it is ".Site.exp.~vlt77@box-4.tmp", in the project's own folder.
    const auto temporary = [&](qint64 process, const QString& host, const char* suffix = "") {
        return file("Site.exp").parent_path() /
               (".Site.exp.~vlt" + std::to_string(process) + "@" + host.toStdString() + "-4.tmp" + suffix);
    };
    const QString here = files::ThisHostName();
    // Leftovers of an ended process on this host, with the journal SQLite keeps beside a database.
    // Both have to go.
    const std::vector<std::filesystem::path> left = {temporary(child, here),
                                                     temporary(child, here, "-journal")};
    // These must stay. Process 1 is running on this host, so its save could still be under way,
    // and whether a process on another machine has ended cannot be told from here.
    const std::vector<std::filesystem::path> kept = {temporary(1, here),
                                                     temporary(child, QStringLiteral("another-machine"))};
    for (const auto& path : left)
        test::WriteBytes(path, "half a project");
    for (const auto& path : kept)
        test::WriteBytes(path, "not ours");
    // The single reply answers the overwrite question; the leftovers are removed without asking.
    dialogs.push(Answer::Yes);
    choose("eFile", "eSave");
    EXPECT_TRUE(dialogs.allRepliesUsed());
    for (const auto& path : left)
        EXPECT_FALSE(std::filesystem::exists(path)) << path;
    for (const auto& path : kept)
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

} // namespace
} // namespace vorlanta::ui
