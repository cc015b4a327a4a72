/*
 * Drives the limits editor through a real main form, with scripted replies in place of the user's
 * answers and a temporary working folder. Replies are queued before the click that asks for them,
 * and the dialogs shown are read back afterwards. The tests then compare places that must agree:
 * the limits in memory, the digit in the settings file, the bound file and title, the project's
 * limits file field and the bytes on disk. The fixture loads and shows the main form; tests that
 * start from user limits set that before they open the editor. A parameterised fixture on top
 * covers saving with a project open.
 */
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/ui/Form1.h"
#include "calc/ReferenceLevels.h"
#include "charts/ui/Form2.h"
#include "limits/LimitsFixture.h"
#include "limits/ui/Form9.h"
#include "platform/ui/CanvasWidget.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RecordsetTableModel.h"
#include "program/AppState.h"
#include "program/Settings.h"
#include "project/ui/ProjectPresenter.h"
#include "support/TempWorkingDirectory.h"
#include "support/TestFiles.h"
#include "support/builders/ProjectBuilder.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

namespace fs = std::filesystem;
using Answer = UserDialogs::Answer;
using Cancel = test::ScriptedUserDialogs::Cancel;

// Counts calls by entry point name, which lets a test tell whether closing the editor reached
// ObliczStrefy.
class Counter : public Form1HookObserver {
public:
    void reached(std::string_view entryPoint) override { ++calls[std::string(entryPoint)]; }
    // count() asks without changing the map, while [] inserts a zero for a name not seen yet.
    std::map<std::string, int, std::less<>> calls;
};

QString Text(const fs::path& path) {
    return QString::fromStdString(path.string());
}

class Form9Test : public ::testing::Test {
protected:
    // The observer is attached after Form_Load, so calls made while loading are not counted. A
    // fatal failure here, such as a window that never appears, makes gtest skip the test body.
    void SetUp() override {
        form = std::make_unique<Form1>(state, dialogs);
        form->Form_Load({});
        form->SetHookObserver(&hooks);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    // The editor is closed while the main form still exists, and the project is marked saved so
    // that changes left by a test do not count as unsaved when the form goes.
    void TearDown() override {
        if (editor())
            editor()->close();
        form->Project().Session().MarkSaved();
        form.reset();
    }

    fs::path home() const { return state.Settings.WorkingDirectory; }
    QString wd() const { return Text(home()); }
    QString password() const { return state.Settings.DatabasePassword; }
    fs::path defaultFile() const { return home() / "UserLimits.def"; }
    // Reads the setting from disk rather than from memory: '1' stands for the ICNIRP levels, '0'
    // for a user file and '?' for a missing key. The key text is 14 characters long, hence the
    // offset.
    char digit() const {
        const QByteArray text = test::ReadBytes(home() / "Vorlanta.ini");
        const qsizetype at = text.indexOf("ICNIRP Limits=");
        return at < 0 ? '?' : text.at(at + 14);
    }
    // Sets the flag in memory and in the settings file, so that the two agree. No table is filled
    // here, so call it before openEditor().
    void useUserLimits() {
        state.Limits.UseIcnirpLimits = false;
        WriteLimitsSetting(state.Settings, false);
    }
    // Messages during opening are answered by themselves, so the one queued reply, the path, is
    // left for the file dialog. clear() then drops what was shown, and a test can count dialogs
    // from zero. A failing ASSERT leaves only this helper; the calling test goes on.
    void openProject(const char* limitsFile) {
        test::ProjectBuilder builder(1);
        builder.SetGeneral("LimitsFile", QString::fromLatin1(limitsFile));
        const fs::path path = home() / "Site.exp";
        builder.Write(path, password());
        dialogs.setAnswerMessagesWithOk(true);
        dialogs.push(Text(path));
        form->eOpen_Click();
        dialogs.setAnswerMessagesWithOk(false);
        dialogs.clear();
        ASSERT_TRUE(form->Project().Session().IsOpen());
    }
    QString limitsFileField() const {
        return form->Project().Session().GeneralField(QStringLiteral("LimitsFile")).toString();
    }
    // Looked up afresh at each call, since the editor can be closed and opened again within a
    // test. Null while it is closed.
    Form9* editor() const { return form->Windows().find<Form9>(QStringLiteral("Form9")); }
    // ASSERT macros work only in functions that return void, so a missing window is reported by an
    // exception, which gtest turns into a failure of the test.
    Form9& openEditor() {
        form->UserDefinedLimits_Click();
        Form9* window = editor();
        if (!window)
            throw std::runtime_error("no editor");
        return *window;
    }
    // Call it only while the editor is open. A wrong name, or a widget of another type than W,
    // ends the test by an exception.
    template <class W = QWidget> W* control(const char* name) const {
        if (W* found = editor()->findChild<W*>(QString::fromLatin1(name)))
            return found;
        throw std::runtime_error(std::string("no control ") + name);
    }
    QTableView* grid(const char* name = "DBGrid1") const { return control<QTableView>(name); }
    // Fetches the model from the editor open at that moment, so ask again after closing and
    // reopening it.
    RecordsetTableModel& pub() const { return editor()->Model(LimitTab::Public); }
    // Both sides are compared in single precision, so the comparison can be exact. Gives -1 when
    // no row matches and the first row when several do.
    int rowOf(float fre) const {
        for (int row = 0; row < pub().rowCount(); ++row)
            if (pub().value(row, 0).toFloat() == fre)
                return row;
        return -1;
    }
    // Edits a cell as the user does: click, F2, the text typed, Enter.
    void typeInto(int row, int column, const QString& text) {
        // The editor has to be on screen, with the cell in view, for the click to land on it;
        // callers show the window first.
        QTableView* view = grid();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(pub().index(row, column)).center());
        QTest::keyClick(view, Qt::Key_F2);
        // F2 opens a line edit in the cell and gives it the focus. Anything else in focus means
        // that no edit began.
        auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(cell, nullptr);
        // Delete empties the cell first, so an empty text really leaves it empty: keyClicks with
        // nothing to type sends no key. Backspace would not do, as the cell drops that key.
        cell->selectAll();
        QTest::keyClick(cell, Qt::Key_Delete);
        QTest::keyClicks(cell, text);
        QTest::keyClick(cell, Qt::Key_Return);
        // Lets events queued by Enter run before the caller looks at the results.
        QApplication::processEvents();
    }

    // The order matters: the temporary folder is set up before state is built, and form, declared
    // last, is destroyed before the hooks, dialogs and state it was given.
    test::TempWorkingDirectory tempHome;
    AppState state;
    test::ScriptedUserDialogs dialogs;
    Counter hooks;
    std::unique_ptr<Form1> form;
};

// With the ICNIRP levels in force there is no file to edit, so nothing is bound, the public grid
// has no rows and the controls that work on a file stay hidden.
TEST_F(Form9Test, LoadsWithTheIcnirpLevels) {
    Form9& window = openEditor();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Limits"));
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    for (const char* name : {"SSTab1", "Command1", "Command6"})
        EXPECT_FALSE(IsVisibleProperty(control(name))) << name;
    EXPECT_TRUE(window.BoundFile().isEmpty());
    EXPECT_EQ(pub().rowCount(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    // Asked again, the open editor only comes forward.
    form->UserDefinedLimits_Click();
    EXPECT_EQ(editor(), &window);
}

TEST_F(Form9Test, LoadsTheDefaultFileWithItsColumnLayout) {
    useUserLimits();
    Form9& window = openEditor();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // On opening, the title carries the whole path; after a switch, a load or a save it carries
    // the bare file name.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Limits - ") + wd() + QStringLiteral("/UserLimits.def"));
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    for (const char* name : {"SSTab1", "Command1", "Command6"})
        EXPECT_TRUE(IsVisibleProperty(control(name))) << name;
    for (const char* name : {"DBGrid1", "DBGrid2"}) {
        QTableView* view = grid(name);
        const struct {
            int column;
            const char* caption;
            int widthTwips;
        } shown[] = {{0, "Frequency to F [MHz]", 1100},
                     {1, "Limit\nE [V/m]", 800},
                     {3, "Param\nA", 700},
                     {4, "Param\nB", 700}};
        // Widths are listed in twips and converted for the comparison. The line break in a caption
        // is what makes the header two lines high.
        for (const auto& s : shown) {
            EXPECT_EQ(view->model()->headerData(s.column, Qt::Horizontal).toString(),
                      QString::fromLatin1(s.caption));
            EXPECT_EQ(view->columnWidth(s.column), Twips(s.widthTwips));
            EXPECT_FALSE(view->isColumnHidden(s.column));
        }
        // Together with the four columns shown these make up 0 to 10. Column 2 is Fun: it is
        // hidden, yet the formula label depends on it.
        for (int hidden : {2, 5, 6, 7, 8, 9, 10})
            EXPECT_TRUE(view->isColumnHidden(hidden)) << name << " " << hidden;
        // Two header lines show whole.
        EXPECT_GE(view->horizontalHeader()->height(), 2 * view->fontMetrics().height());
    }
    EXPECT_EQ(pub().rowCount(), 11);
    // The default rows have an empty B: shown empty.
    EXPECT_TRUE(pub().data(pub().index(rowOf(10), 4)).toString().isEmpty());
    test::SaveScreenshot(window, QStringLiteral("Form9.png"));
}

TEST_F(Form9Test, TheFormulaLabelFollowsTheSelectedRow) {
    useUserLimits();
    openEditor();
    auto* label = control<QLabel>("Label1");
    // At F = 10 this row gives 0 + 87 * 10^-0.5 = 27.5, with its empty B printed as 0. The second
    // blank before 87 and the missing zero in -.5 belong to the expected text.
    pub().setCurrentRow(rowOf(10));
    EXPECT_EQ(label->text(),
              QStringLiteral("Type function:\nLimit = B + E * F ^ (A)\nLimit = 0 +  87 * F ^ (-.5)\n"));
    // A row whose Fun is 1 shows only the first line.
    pub().writeField(rowOf(400), 2, 1);
    // Fun was written while another row was current, so the label can show the change only after
    // this move.
    pub().setCurrentRow(rowOf(400));
    EXPECT_EQ(label->text(), QStringLiteral("Type function:\n"));
}

TEST_F(Form9Test, CellEditsReachTheFileTheTablesAndTheChartAtOnce) {
    useUserLimits();
    Form9& window = openEditor();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int row = rowOf(400);
    ASSERT_GE(row, 0);
    // A deep copy, so that redrawing cannot change the picture kept for the comparison.
    const QImage before = control<CanvasWidget>("Picture1")->image().copy();
    typeInto(row, 1, QStringLiteral("30"));
    // 100 MHz belongs to the row with the lowest F that is not below it, here 400. That row is
    // flat, so the new E is the level itself.
    EXPECT_DOUBLE_EQ(PublicFieldLimit(state.Limits, 100), 30.0);
    EXPECT_NE(control<CanvasWidget>("Picture1")->image(), before);
    // Enter moved on to the next row.
    EXPECT_EQ(pub().currentRow(), row + 1);
    // F 400 -> 5000: the row keeps its place in the grid, the levels are sorted by F.
    typeInto(row, 0, QStringLiteral("5000"));
    EXPECT_EQ(pub().value(row, 0).toFloat(), 5000.0f);
    // With 400 gone, the next row above 100 MHz is 2000, whose level grows with the root of F:
    // 1.375 * 100^0.5 = 13.75.
    EXPECT_DOUBLE_EQ(PublicFieldLimit(state.Limits, 100), 13.75);
    // "," counts as "."; an empty B is stored empty.
    typeInto(rowOf(10), 3, QStringLiteral("-0,25"));
    // 0.25 is exact in binary, so the values can be compared for equality.
    EXPECT_EQ(pub().value(rowOf(10), 3).toFloat(), -0.25f);
    // The 1 goes in first because the default rows have an empty B anyway; only then does the null
    // show that emptying the cell was stored.
    typeInto(rowOf(2000), 4, QStringLiteral("1"));
    typeInto(rowOf(2000), 4, QString());
    EXPECT_TRUE(pub().value(rowOf(2000), 4).isNull());

    // Refused: a text that is no number, an empty E, a number beyond single precision.
    window.close();
    // A closed window can stay listed until its pending events have run, so the file is read only
    // once the editor is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() == nullptr; }));
    const QByteArray file = test::ReadBytes(defaultFile());
    Form9& again = openEditor();
    (void)again;
    // Single precision ends near 3.4e38, so 1e39 is a number but too large. "%" gets past the key
    // filter of the cell, so it has to be refused here, where the whole text is judged.
    for (const char* bad : {"abc", "", "1e39", "%"}) {
        dialogs.push(Answer::Ok);
        EXPECT_FALSE(pub().setData(pub().index(0, 1), QString::fromLatin1(bad))) << bad;
        ASSERT_EQ(dialogs.messages().size(), 1) << bad;
        EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - "))) << bad;
        dialogs.clear();
    }
    editor()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor() == nullptr; }));
    // Neither the refused edits nor closing the editor may have written anything: the file is the
    // same byte for byte.
    EXPECT_EQ(test::ReadBytes(defaultFile()), file);
}

TEST_F(Form9Test, KeysOtherThanNumberKeysAreDropped) {
    useUserLimits();
    Form9& window = openEditor();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const int row = rowOf(400);
    QTableView* view = grid();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(pub().index(row, 1)).center());
    QTest::keyClick(view, Qt::Key_F2);
    auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(cell, nullptr);
    // The cell holds 28. Typed at its end, x is dropped while 5 and % go in, and Backspace is
    // dropped as well, which leaves 285%.
    cell->setCursorPosition(cell->text().size());
    QTest::keyClicks(cell, QStringLiteral("x5%"));
    QTest::keyClick(cell, Qt::Key_Backspace);
    EXPECT_EQ(cell->text(), QStringLiteral("285%"));
    // Escape leaves the edit without committing 285%.
    QTest::keyClick(cell, Qt::Key_Escape);
    // On the grid itself a letter starts no edit.
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
}

TEST_F(Form9Test, AddAndRemovePoints) {
    useUserLimits();
    openEditor();
    // The reply is the new point's frequency; a comma counts as the decimal point here too.
    dialogs.push(QStringLiteral("2,5"));
    control<QPushButton>("Command2")->click();
    ASSERT_EQ(pub().rowCount(), 12);
    const int row = rowOf(2.5f);
    ASSERT_GE(row, 0);
    EXPECT_EQ(pub().currentRow(), row);
    EXPECT_EQ(pub().value(row - 1, 0).toFloat(), 1.0f); // sorted in
    EXPECT_EQ(pub().value(row, 1).toFloat(), 10.0f);
    // An empty field also reads as 0 through toFloat(), so this accepts both a stored 0 and a
    // null.
    for (int column : {2, 3, 4})
        EXPECT_EQ(pub().value(row, column).toFloat(), 0.0f);
    EXPECT_EQ(state.Limits.PublicLimitRows, 12);
    // 2 MHz now lies between the rows 1 and 2.5 and takes the new one, whose A and B count as 0: 0
    // + 10 * 2^0 = 10.
    EXPECT_DOUBLE_EQ(PublicFieldLimit(state.Limits, 2), 10.0);

    const QByteArray file = test::ReadBytes(defaultFile());
    dialogs.push(Cancel{});
    control<QPushButton>("Command2")->click();
    EXPECT_EQ(pub().rowCount(), 12);

    // Remove: the question, No keeps the row.
    dialogs.push(Answer::No);
    // The point just added is still the current row, and that is the one this button removes.
    control<QPushButton>("Command3")->click();
    EXPECT_EQ(pub().rowCount(), 12);
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Delete point?"));
    EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Deleting point"));
    dialogs.push(Answer::Yes);
    control<QPushButton>("Command3")->click();
    EXPECT_EQ(pub().rowCount(), 11);
    EXPECT_EQ(rowOf(2.5f), -1);
    // Removal puts the cursor on the first row, not on a neighbour of the removed one.
    EXPECT_EQ(pub().currentRow(), 0);
    EXPECT_EQ(state.Limits.PublicLimitRows, 11);
    (void)file;
}

TEST_F(Form9Test, TheLastPointCannotBeRemoved) {
    test::WriteLimitsFile(home() / "One.def", password(), {{1000.0f, 30.0f, 0.0f}}, {{1000.0f, 60.0f, 0.0f}});
    // copy_file fails when the target exists, so the default file has to go first. Its replacement
    // has a single point in each table.
    fs::remove(defaultFile());
    fs::copy_file(home() / "One.def", defaultFile());
    useUserLimits();
    openEditor();
    // Two replies, since the refusal comes only after the question has been answered with Yes.
    dialogs.push(Answer::Yes);
    dialogs.push(Answer::Ok);
    control<QPushButton>("Command3")->click();
    EXPECT_EQ(dialogs.messages().back(), QStringLiteral("Must remain at least one point !"));
    EXPECT_EQ(pub().rowCount(), 1);
}

TEST_F(Form9Test, SwitchingWithoutAProject) {
    Form9& window = openEditor();
    control<QRadioButton>("Option2")->click();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Limits - UserLimits.def"));
    EXPECT_EQ(digit(), '0');
    EXPECT_FALSE(state.Limits.UseIcnirpLimits);
    EXPECT_EQ(window.BoundFile(), wd() + QStringLiteral("/UserLimits.def"));
    // The limits file shown on the main form belongs to a project, so without one it stays empty
    // although a file is bound.
    EXPECT_EQ(form->Controls().Text61->text(), QString());
    control<QRadioButton>("Option1")->click();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Limits - ICNIRP"));
    EXPECT_EQ(digit(), '1');
    EXPECT_TRUE(state.Limits.UseIcnirpLimits);
    EXPECT_FALSE(IsVisibleProperty(control("SSTab1")));
    window.close();
    // Closing recalculates only when a project is open; the next test has the other case.
    EXPECT_EQ(hooks.calls.count("ObliczStrefy"), 0u);
}

TEST_F(Form9Test, SwitchingWithAProjectRecordsTheFileAndClosingRecalculates) {
    openProject("");
    Form9& window = openEditor();
    control<QRadioButton>("Option2")->click();
    EXPECT_EQ(limitsFileField(), QStringLiteral("UserLimits.def"));
    EXPECT_EQ(form->Controls().Text61->text(), QStringLiteral("UserLimits.def"));
    control<QRadioButton>("Option1")->click();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Limits - ICNIRP"));
    // A project records the ICNIRP levels as an empty name, so going back has to clear what the
    // first switch filled in.
    EXPECT_EQ(limitsFileField(), QString());
    EXPECT_EQ(form->Controls().Text61->text(), QString());
    EXPECT_EQ(digit(), '1');
    // Counting starts again here, so the 1 expected below belongs to closing alone.
    hooks.calls.clear();
    window.close();
    EXPECT_EQ(hooks.calls["ObliczStrefy"], 1);
}

TEST_F(Form9Test, LoadWithoutAProjectReplacesTheDefaultFile) {
    fs::create_directories(home() / "Other");
    const fs::path chosen = home() / "Other" / "Mine.def";
    // The default file gives 28 V/m at 100 MHz, so a level of 44 shows that the figures of this
    // file are in use.
    test::WriteSmallLimitsFile(chosen, password(), 44.0f);
    useUserLimits();
    Form9& window = openEditor();
    dialogs.push(Text(chosen));
    control<QPushButton>("Command1")->click();
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Loading limits settings into UserLimits.def"));
    // Without a project the chosen file is copied over the default one, and the editor stays bound
    // to the default file instead of moving to the chosen one.
    EXPECT_EQ(test::ReadBytes(defaultFile()), test::ReadBytes(chosen));
    EXPECT_DOUBLE_EQ(PublicFieldLimit(state.Limits, 100), 44.0);
    EXPECT_EQ(window.BoundFile(), Text(defaultFile()));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Limits - UserLimits.def"));
    EXPECT_EQ(pub().rowCount(), 1);
}

TEST_F(Form9Test, LoadWithAProjectCopiesAFileFromElsewhereIntoTheWorkingFolder) {
    openProject("");
    fs::create_directories(home() / "Other");
    const fs::path chosen = home() / "Other" / "Site.def";
    test::WriteSmallLimitsFile(chosen, password(), 44.0f);
    // Three levels at 100 MHz tell the files apart: 28 in the default file, 44 in the chosen one
    // and 55 in the one already in the working folder.
    test::WriteSmallLimitsFile(home() / "Site.def", password(), 55.0f);
    useUserLimits();
    Form9& window = openEditor();
    const QByteArray defaultBefore = test::ReadBytes(defaultFile());
    // Another Site.def is there: No keeps everything.
    dialogs.push(Text(chosen));
    dialogs.push(Answer::No);
    control<QPushButton>("Command1")->click();
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Loading custom limits file"));
    EXPECT_DOUBLE_EQ(PublicFieldLimit(state.Limits, 100), 28.0);
    EXPECT_EQ(window.BoundFile(), Text(defaultFile()));
    dialogs.clear();
    dialogs.push(Text(chosen));
    dialogs.push(Answer::Yes);
    control<QPushButton>("Command1")->click();
    EXPECT_EQ(dialogs.shown()[1].text,
              QStringLiteral("File exists!\r") + wd() + QStringLiteral("/Site.def\r Overwrite ?"));
    // The project records a bare name, so the chosen file has to end up under that name in the
    // working folder.
    EXPECT_EQ(test::ReadBytes(home() / "Site.def"), test::ReadBytes(chosen));
    EXPECT_EQ(limitsFileField(), QStringLiteral("Site.def"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Limits - Site.def"));
    EXPECT_EQ(window.BoundFile(), wd() + QStringLiteral("/Site.def"));
    EXPECT_DOUBLE_EQ(PublicFieldLimit(state.Limits, 100), 44.0);
    // Unlike loading without a project, this leaves the default file as it was.
    EXPECT_EQ(test::ReadBytes(defaultFile()), defaultBefore);
}

TEST_F(Form9Test, AFailedLoadChangesNothing) {
    openProject("");
    fs::create_directories(home() / "Other");
    // Five ways to fail: no database at all, a wrong password, a missing table, levels that are
    // null, and a file that is never created.
    std::vector<fs::path> bad = {home() / "Other" / "text.def", home() / "Other" / "password.def",
                                 home() / "Other" / "noOcc.def", home() / "Other" / "emptyLim.def",
                                 home() / "Other" / "missing.def"};
    test::WriteBytes(bad[0], QByteArray("no database"));
    test::WriteSmallLimitsFile(bad[1], QStringLiteral("wrong"));
    test::WriteLimitsFile(bad[2], password(), {{1.0f, 1.0f, 0.0f}}, {},
                          [](db::Database& d) { d.DropTable(QStringLiteral("Occ")); });
    test::WriteLimitsFile(bad[3], password(), {{1.0f, 1.0f, 0.0f}}, {{1.0f, 1.0f, 0.0f}},
                          [](db::Database& d) { d.Execute(QStringLiteral("UPDATE Occ SET Lim = NULL")); });
    Form9& window = openEditor();
    control<QRadioButton>("Option2")->click();
    ASSERT_EQ(limitsFileField(), QStringLiteral("UserLimits.def"));
    // Taken once, before the first attempt, so a change made by one attempt shows in its own
    // round. Files directly in a folder named Temp are left out.
    std::map<fs::path, QByteArray> bytes;
    for (const auto& entry : fs::recursive_directory_iterator(home()))
        if (entry.is_regular_file() && entry.path().parent_path().filename() != "Temp")
            bytes[entry.path()] = test::ReadBytes(entry.path());
    const QString title = window.windowTitle();
    for (const fs::path& file : bad) {
        SCOPED_TRACE(file.filename().string());
        dialogs.clear();
        dialogs.push(Text(file));
        // This reply is for the error message; exactly one may appear for each file.
        dialogs.push(Answer::Ok);
        control<QPushButton>("Command1")->click();
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - ")));
        EXPECT_FALSE(state.Limits.UseIcnirpLimits);
        EXPECT_DOUBLE_EQ(PublicFieldLimit(state.Limits, 100), 28.0);
        EXPECT_EQ(window.BoundFile(), Text(defaultFile()));
        EXPECT_EQ(limitsFileField(), QStringLiteral("UserLimits.def"));
        EXPECT_EQ(window.windowTitle(), title);
        EXPECT_EQ(digit(), '0');
        EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
        EXPECT_EQ(pub().rowCount(), 11);
        for (const auto& [path, content] : bytes)
            EXPECT_EQ(test::ReadBytes(path), content) << path.string();
    }
    // From ICNIRP, a failed switch selects Option1 again without running it.
    control<QRadioButton>("Option1")->click();
    // With its file missing, the switch to user limits cannot succeed.
    fs::remove(defaultFile());
    dialogs.clear();
    dialogs.push(Answer::Ok);
    control<QRadioButton>("Option2")->click();
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_TRUE(state.Limits.UseIcnirpLimits);
    EXPECT_EQ(dialogs.messages().size(), 1);
}

TEST_F(Form9Test, SaveMakesTheCopyTheFileInUse) {
    openProject("");
    useUserLimits();
    Form9& window = openEditor();
    control<QRadioButton>("Option2")->click();
    const fs::path target = home() / "Copy.def";
    // The target starts with contents of its own, so the bytes show whether it was overwritten.
    test::WriteSmallLimitsFile(target, password());
    const QByteArray old = test::ReadBytes(target);
    // Onto an existing file: the question; No changes nothing.
    dialogs.push(Text(target));
    dialogs.push(Answer::No);
    control<QPushButton>("Command6")->click();
    // Entry 0 is the file dialog, so the question is entry 1.
    EXPECT_EQ(dialogs.shown()[1].text,
              QStringLiteral("File exists!\r") + Text(target) + QStringLiteral("\r Overwrite ?"));
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Save As New File Limits"));
    EXPECT_EQ(test::ReadBytes(target), old);
    EXPECT_EQ(window.BoundFile(), Text(defaultFile()));
    dialogs.clear();
    // Turns the stored digit to '1' beforehand. The '0' expected after saving then shows that
    // saving itself wrote the setting.
    WriteLimitsSetting(state.Settings, true);
    dialogs.push(Text(target));
    dialogs.push(Answer::Yes);
    control<QPushButton>("Command6")->click();
    EXPECT_EQ(test::ReadBytes(target), test::ReadBytes(defaultFile()));
    EXPECT_EQ(window.BoundFile(), Text(target));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Limits - Copy.def"));
    EXPECT_EQ(limitsFileField(), QStringLiteral("Copy.def"));
    EXPECT_EQ(digit(), '0');
    // The grids now edit the copy.
    const QByteArray defaultBytes = test::ReadBytes(defaultFile());
    // An edit through the model is written at once, so the bytes on disk show which file the grid
    // is bound to.
    pub().setData(pub().index(0, 1), QStringLiteral("5"));
    EXPECT_EQ(test::ReadBytes(defaultFile()), defaultBytes);
    EXPECT_NE(test::ReadBytes(target), defaultBytes);

    // Onto the file in use, however written: refused.
    const QByteArray copy = test::ReadBytes(target);
    dialogs.clear();
    // The same file in another spelling. Comparing the plain texts would take it for a different
    // file and go on to copy the file onto itself.
    dialogs.push(wd() + QStringLiteral("/Temp/../Copy.def"));
    dialogs.push(Answer::Ok);
    control<QPushButton>("Command6")->click();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(QStringLiteral("Error - ")));
    EXPECT_EQ(test::ReadBytes(target), copy);
    EXPECT_EQ(window.BoundFile(), Text(target));
}

// With a project, saving limits into another folder also puts a copy under the same name into the working
// folder, where the project's bare name is looked for; that copy is the file in force. Each case saves from
// the project's UserLimits.def, closes the editor and asks "Limits" what it finds, then again after the
// project was saved and opened anew.
struct SaveCase {
    const char* name;
    bool intoWorkingFolder;          // the file is chosen in the working folder itself
    bool otherFileThere;             // another saved.def lies in the working folder already
    std::optional<Answer> replaceIt; // the answer to the question about that file
    const char* recorded;            // LimitsFile afterwards
};

// gtest finds this function by argument-dependent lookup and prints the case's name in place of
// its raw bytes.
void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds the parameter to the fixture above, so its set-up and helpers serve these cases unchanged.
class Form9SaveTest : public Form9Test, public ::testing::WithParamInterface<SaveCase> {};

// The case names become part of the test names, so they must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Form9SaveTest,
    ::testing::Values(SaveCase{"NoFileOfThatName", false, false, std::nullopt, "saved.def"},
                      SaveCase{"AnotherFileYes", false, true, Answer::Yes, "saved.def"},
                      SaveCase{"AnotherFileNo", false, true, Answer::No, "UserLimits.def"},
                      SaveCase{"IntoTheWorkingFolder", true, false, std::nullopt, "saved.def"}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

TEST_P(Form9SaveTest, SavingWithAProjectKeepsTheRecordedNameFindable) {
    const SaveCase& c = GetParam();
    {
        useUserLimits();
        openProject("UserLimits.def");
        const fs::path inWorkingFolder = home() / "saved.def";
        const fs::path other = home() / "Other" / "saved.def";
        fs::create_directories(other.parent_path());
        if (c.otherFileThere)
            test::WriteSmallLimitsFile(inWorkingFolder, password(), 55.0f);
        const QByteArray otherBefore = c.otherFileThere ? test::ReadBytes(inWorkingFolder) : QByteArray();
        const QByteArray defaultBytes = test::ReadBytes(defaultFile());
        const fs::path chosen = c.intoWorkingFolder ? inWorkingFolder : other;

        Form9& window = openEditor();
        ASSERT_EQ(window.BoundFile(), Text(defaultFile()));
        const QString titleBefore = window.windowTitle();
        dialogs.push(Text(chosen));
        // A reply is queued only where a question is expected; that it was used up shows that the
        // question was asked.
        if (c.replaceIt)
            dialogs.push(*c.replaceIt);
        QTest::mouseClick(control<QPushButton>("Command6"), Qt::LeftButton);
        EXPECT_TRUE(dialogs.allRepliesUsed());
        if (c.replaceIt) {
            ASSERT_EQ(dialogs.shown().size(), 2u);
            // The question names the copy in the working folder, not the file chosen in the
            // dialog.
            EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("File exists!\r") + Text(inWorkingFolder) +
                                                   QStringLiteral("\r Overwrite ?"));
            EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Save As New File Limits"));
        } else {
            EXPECT_EQ(dialogs.shown().size(), 1u) << dialogs.messages().join('\n').toStdString();
        }
        // The chosen file always holds the limits.
        EXPECT_EQ(test::ReadBytes(chosen), defaultBytes);
        // An empty optional is unequal to any value, so this is true for the cases without a
        // question too. Only the answer No keeps the chosen limits out of the working folder.
        const bool copied = c.replaceIt != Answer::No;
        const fs::path inForce = copied ? inWorkingFolder : defaultFile();
        EXPECT_EQ(test::ReadBytes(inWorkingFolder), copied ? defaultBytes : otherBefore);
        // After No the project must keep UserLimits.def: the bare name saved.def would lead to the
        // other file of that name.
        EXPECT_EQ(limitsFileField(), QString::fromLatin1(c.recorded));
        EXPECT_EQ(form->Controls().Text61->text(), QString::fromLatin1(c.recorded));
        EXPECT_EQ(window.BoundFile(), Text(inForce));
        EXPECT_EQ(window.windowTitle(),
                  copied ? QStringLiteral("Limits - ") + QString::fromLatin1(c.recorded) : titleBefore);
        EXPECT_FALSE(state.Limits.UseIcnirpLimits);
        EXPECT_EQ(digit(), '0');
        EXPECT_EQ(test::ReadBytes(defaultFile()), defaultBytes);
        test::SaveScreenshot(window, QStringLiteral("Form9-saved-%1.png").arg(QString::fromLatin1(c.name)));

        // "Limits" finds the recorded file, with no message; so it does after Save and Open.
        window.close();
        // openProject() wrote the project to this path, so Save meets an existing file and asks
        // before it overwrites.
        const fs::path project = home() / "Site.exp";
        for (const char* when : {"after closing the editor", "after Save and Open"}) {
            SCOPED_TRACE(when);
            // Compared as text, since == on two char pointers would compare addresses.
            if (std::string_view(when) == "after Save and Open") {
                dialogs.clear();
                dialogs.push(Answer::Yes); // "File exists. Overwrite ?"
                form->menuBar()->findChild<QAction*>(QStringLiteral("eSave"))->trigger();
                dialogs.push(Text(project));
                form->menuBar()->findChild<QAction*>(QStringLiteral("eOpen"))->trigger();
                ASSERT_TRUE(dialogs.allRepliesUsed());
                // Opening the project read this name back from the saved file, so the check does
                // not rest on what was still in memory.
                EXPECT_EQ(limitsFileField(), QString::fromLatin1(c.recorded));
            }
            dialogs.clear();
            form->menuBar()->findChild<QAction*>(QStringLiteral("exposure_limits"))->trigger();
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
            Form2* chart = form->Windows().find<Form2>(QStringLiteral("Form2"));
            ASSERT_NE(chart, nullptr);
            EXPECT_EQ(chart->windowTitle(),
                      QStringLiteral("User Defined Exposure Limits - ") + Text(inForce));
            // The default file and its copies give 28 at 100 MHz; the other saved.def, written
            // with 55, would show up here if it were taken by mistake.
            EXPECT_DOUBLE_EQ(PublicFieldLimit(state.Limits, 100), 28.0);
            chart->close();
        }
    }
}

} // namespace
} // namespace vorlanta::ui
