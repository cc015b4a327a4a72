#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <cmath>
#include <utility>
#include <vector>

#include "StationTable.h"
#include "platform/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/HandlerGuard.h"
#include "platform/ui/RecordsetTableModel.h"
#include "support/TestFiles.h"
#include "support/ui/Screenshot.h"
#include "support/ui/ScriptedUserDialogs.h"

namespace vorlanta::ui {
namespace {

using Answer = UserDialogs::Answer;
using Changes = std::vector<std::pair<int, int>>;

constexpr int kName = 0, kDescription = 1, kTypeSystem = 2, kPnad = 3, kErp = 4, kOrder = 5;

// Scripted dialogs that, like a modal message box, take the focus while a message is up.
class FocusTakingDialogs : public test::ScriptedUserDialogs {
public:
    QWidget* takesFocus = nullptr;
    Answer message(QWidget* parent, const QString& text, const QString& title, Buttons buttons,
                   Icon icon) override {
        if (takesFocus)
            takesFocus->setFocus(Qt::OtherFocusReason);
        return ScriptedUserDialogs::message(parent, text, title, buttons, icon);
    }
};

// The source list and the orientation list of a window, both bound to one model over the station
// table, and a box after them in the focus order.
class RecordsetTableModelTest : public ::testing::Test {
protected:
    RecordsetTableModelTest() {
        auto* layout = new QVBoxLayout(&window);
        for (const char* name : {"DBGrid1", "DBGrid3"}) {
            auto* grid = Make<QTableView>(&window, QString::fromLatin1(name));
            layout->addWidget(grid);
        }
        after = Make<QLineEdit>(&window, QStringLiteral("Text1"));
        layout->addWidget(after);
        window.resize(640, 480);

        model.setDecimalSeparator(QLatin1Char('.'));
        model.setRecordset(data.table.get());
        BindGrid(grid1(), &model);
        BindGrid(grid3(), &model);
        QObject::connect(&model, &RecordsetTableModel::currentRowChanged,
                         [this](int previous, int current) { changes.emplace_back(previous, current); });
    }

    void show() {
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QTableView* grid(const char* name) { return window.findChild<QTableView*>(QString::fromLatin1(name)); }
    QTableView* grid1() { return grid("DBGrid1"); }
    QTableView* grid3() { return grid("DBGrid3"); }
    QString cell(int row, int column) const { return model.index(row, column).data().toString(); }
    QString storedName(int row) const { return data.Stored(row, "System name").toString(); }

    void click(QTableView* view, int row, int column) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(model.index(row, column)).center());
    }
    // The line edit a grid opened over its current cell.
    QLineEdit* editor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }
    // Return in a cell's editor: the grid takes the text once the editor has had the key.
    static void handIn(QLineEdit* cellEditor) {
        QTest::keyClick(cellEditor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Every view shows the model's current row, as does the recordset.
    void expectCurrentEverywhere(int row) {
        EXPECT_EQ(model.currentRow(), row);
        EXPECT_EQ(data.table->AbsolutePosition(), row);
        for (QTableView* view : {grid1(), grid3()}) {
            SCOPED_TRACE(view->objectName().toStdString());
            EXPECT_EQ(view->currentIndex().row(), row);
            EXPECT_TRUE(row < 0 || view->selectionModel()->isRowSelected(row));
        }
    }

    test::StationTable data;
    FocusTakingDialogs dialogs;
    QWidget window;
    HandlerGuard guard{dialogs, &window};
    RecordsetTableModel model{guard};
    QLineEdit* after = nullptr;
    Changes changes; // (previous, current) of every currentRowChanged
};

TEST_F(RecordsetTableModelTest, ShowsTheRowsInIndexOrderWithNullsEmpty) {
    data.table->SetAbsolutePosition(2);
    model.refresh();
    const QString rows[4][6] = {
        {"Mast A", "", "FM", "0.25", "", "1"},
        {"Mast B", "tower", "", "1000", "50", "2"},
        {"Mast C", "hill", "TV", "2.5", "1234.5678", "3"},
        {"Mast D", "roof", "FM", "", "1E-05", "4"}, // a small Double in exponent form
    };
    ASSERT_EQ(model.rowCount(), 4);
    ASSERT_EQ(model.columnCount(), 6);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(cell(row, column), rows[row][column]) << row << ", " << column;
    // Reading every cell left the recordset where it stood.
    EXPECT_EQ(data.table->AbsolutePosition(), 2);

    // The user's decimal separator.
    model.setDecimalSeparator(QLatin1Char(','));
    EXPECT_EQ(cell(0, kPnad), QStringLiteral("0,25"));
    EXPECT_EQ(cell(2, kErp), QStringLiteral("1234,5678"));
    EXPECT_EQ(model.index(2, kErp).data(Qt::EditRole).toString(), QStringLiteral("1234,5678"));

    // Captions: the field names, or the column's own, of several lines.
    EXPECT_EQ(model.headerData(kName, Qt::Horizontal).toString(), QStringLiteral("System name"));
    ASSERT_TRUE(model.setHeaderData(kPnad, Qt::Horizontal, QStringLiteral("Power\n[W]")));
    EXPECT_EQ(model.headerData(kPnad, Qt::Horizontal).toString(), QStringLiteral("Power\n[W]"));
    // Text to the left, numbers to the right.
    EXPECT_EQ(model.index(0, kName).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    EXPECT_EQ(model.index(0, kOrder).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

TEST_F(RecordsetTableModelTest, EditingANameCellWithTheKeyboardWritesTheRow) {
    show();
    click(grid1(), 1, kName);
    ASSERT_EQ(model.currentRow(), 1);
    QTest::keyClick(grid1(), Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor(), QStringLiteral("Tower B"));
    handIn(editor());

    EXPECT_EQ(storedName(1), QStringLiteral("Tower B"));
    EXPECT_EQ(data.Stored(1, "Description").toString(),
              QStringLiteral("tower")); // the rest of the row as it was
    EXPECT_EQ(data.Stored(1, "Pnad"), db::Value(1000.0f));
    EXPECT_EQ(cell(1, kName), QStringLiteral("Tower B"));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // Typing on the grid starts an edit of the current cell with that key.
    click(grid3(), 0, kPnad);
    QTest::keyClick(grid3(), Qt::Key_7);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClicks(editor(), QStringLiteral(",5"));
    handIn(editor());
    EXPECT_EQ(data.Stored(0, "Pnad"), db::Value(7.5f));

    // A cell handed in unchanged writes nothing: the empty Description of row 0 stays Null, not "", and
    // a power that needs more digits than the 7 shown keeps them all.
    click(grid3(), 0, kDescription);
    QTest::keyClick(grid3(), Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    handIn(editor());
    EXPECT_TRUE(data.Stored(0, "Description").isNull());
    const float justAboveOne = std::nextafter(1.0f, 2.0f); // 1.00000012
    data.database->Execute(QStringLiteral("UPDATE Systems SET Pnad = ? WHERE Kolejnosc = 1"), {justAboveOne});
    model.refresh();
    ASSERT_EQ(cell(0, kPnad), QStringLiteral("1"));
    click(grid3(), 0, kPnad);
    QTest::keyClick(grid3(), Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    handIn(editor());
    EXPECT_EQ(data.Stored(0, "Pnad"), db::Value(justAboveOne));
}

TEST_F(RecordsetTableModelTest, TypedTextsAreStoredAsTheFieldTakesThemOrRefused) {
    struct Case {
        int column;
        const char* typed;
        db::Value stored;    // when taken
        const char* message; // when refused
    };
    const db::Value null;
    const Case cases[] = {
        {kName, "Mast Z", QStringLiteral("Mast Z"), nullptr},
        {kName, "", null, nullptr},    // an emptied cell holds Null, which is what an empty cell shows
        {kPnad, "1,5", 1.5f, nullptr}, // "," reads as "." whatever the locale
        {kPnad, " -.25 ", -0.25f, nullptr},
        {kPnad, "2E3", 2000.0f, nullptr},
        {kPnad, "0.1", 0.1f, nullptr}, // stored through float
        {kPnad, "", null, nullptr},
        {kErp, "1234,5678", 1234.5678, nullptr},
        {kName, "Mast with a long name", null,
         "Error - The field 'System name' is too small to accept the "
         "amount of data you attempted to add."}, // 21 characters
        {kPnad, "abc", null, "Error - Data type conversion error in field 'Pnad'."},
        {kPnad, "12abc", null,
         "Error - Data type conversion error in field 'Pnad'."}, // a leading number is not enough
        {kPnad, "1,5,0", null, "Error - Data type conversion error in field 'Pnad'."},
        {kPnad, "1E39", null, "Error - Numeric field overflow in field 'Pnad'."}, // beyond single range
        {kOrder, "40000", null, "Error - Numeric field overflow in field 'Kolejnosc'."}, // beyond 16 bits
    };
    const char* const names[] = {"System name", "Description", "TypeSystem", "Pnad", "ERP", "Kolejnosc"};
    // Row 1 is not the current row: the recordset comes back to row 0 after every write.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const db::Value before = data.Stored(1, names[c.column]);
        dialogs.clear();
        if (c.message)
            dialogs.push(Answer::Ok);
        const bool taken = model.setData(model.index(1, c.column), QString::fromLatin1(c.typed));
        EXPECT_EQ(taken, c.message == nullptr);
        if (c.message) {
            EXPECT_EQ(dialogs.messages(), QStringList{QString::fromLatin1(c.message)});
            EXPECT_EQ(data.Stored(1, names[c.column]), before);
        } else {
            EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(u'|').toStdString();
            EXPECT_EQ(data.Stored(1, names[c.column]), c.stored);
        }
        EXPECT_EQ(model.currentRow(), 0);
        EXPECT_EQ(data.table->AbsolutePosition(), 0);
        EXPECT_TRUE(changes.empty());
    }
}

TEST_F(RecordsetTableModelTest, ARefusedEditLeavesTheRowAndIsReportedOnce) {
    show();
    dialogs.takesFocus = after; // as a message box does, which makes the cell's editor hand in its text again
    dialogs.push(Answer::Ok);
    click(grid1(), 2, kPnad);
    QTest::keyClick(grid1(), Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    QTest::keyClick(editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor(), QStringLiteral("many"));
    handIn(editor());

    EXPECT_EQ(dialogs.messages(),
              QStringList{QStringLiteral("Error - Data type conversion error in field 'Pnad'.")});
    EXPECT_EQ(data.Stored(2, "Pnad"), db::Value(2.5f));
    EXPECT_EQ(cell(2, kPnad), QStringLiteral("2.5"));
    EXPECT_EQ(data.table->editMode(), db::Recordset::EditMode::None);
    expectCurrentEverywhere(2);

    // Columns set not to be edited open no editor.
    model.setColumnEditable(kOrder, false);
    EXPECT_FALSE(model.flags(model.index(0, kOrder)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, kOrder), QStringLiteral("9")));
    EXPECT_EQ(data.Stored(0, "Kolejnosc"), db::Value(1));
}

TEST_F(RecordsetTableModelTest, ColumnConversionsShowAndTakeTheirOwnUnit) {
    // ERP shown in kW: the cell, and the editor, in kW; what is typed is stored in W.
    model.setColumnConversion(
        kErp,
        [](const db::Value& watts) {
            return watts.isNull() ? QString() : FieldText(watts.toDouble() / 1000, QLatin1Char('.'));
        },
        [](const QString& kilowatts) { return db::Value(ParseNumberText(kilowatts).value_or(0) * 1000); });
    EXPECT_EQ(cell(2, kErp), QStringLiteral("1.2345678"));
    EXPECT_EQ(model.index(1, kErp).data(Qt::EditRole).toString(), QStringLiteral("0.05"));
    ASSERT_TRUE(model.setData(model.index(1, kErp), QStringLiteral("0,2")));
    EXPECT_DOUBLE_EQ(data.Stored(1, "ERP").toDouble(), 200.0); // 0.2 kW
}

TEST_F(RecordsetTableModelTest, EditingTheIndexKeyMovesTheRowAndTheCurrentRowGoesWithIt) {
    ASSERT_EQ(model.currentRow(), 0); // Mast A
    ASSERT_TRUE(model.setData(model.index(0, kOrder), QStringLiteral("9")));
    EXPECT_EQ(cell(3, kName), QStringLiteral("Mast A"));
    EXPECT_EQ(cell(0, kName), QStringLiteral("Mast B"));
    expectCurrentEverywhere(3);
    EXPECT_TRUE(changes.empty()); // the same source is current, only at another place
}

TEST_F(RecordsetTableModelTest, TwoViewsShareTheCurrentRowAndEachChangeIsToldOnce) {
    show();
    expectCurrentEverywhere(0);

    click(grid1(), 2, kName);
    expectCurrentEverywhere(2);
    EXPECT_EQ(changes, (Changes{{0, 2}}));

    grid3()->setFocus();
    QTest::keyClick(grid3(), Qt::Key_Down);
    expectCurrentEverywhere(3);
    EXPECT_EQ(changes, (Changes{{0, 2}, {2, 3}}));

    // Clicking the current row again, another cell of it, or its record selector is no change.
    click(grid3(), 3, kPnad);
    const QHeaderView* selectors = grid1()->verticalHeader();
    QTest::mouseClick(selectors->viewport(), Qt::LeftButton, {},
                      QPoint(selectors->width() / 2, selectors->sectionViewportPosition(3) + 2));
    EXPECT_EQ(changes.size(), 2u);

    // Moves from code; wrapping round is the caller's business.
    EXPECT_FALSE(model.moveNext());
    EXPECT_TRUE(model.moveFirst());
    EXPECT_TRUE(model.moveNext());
    EXPECT_TRUE(model.movePrevious());
    EXPECT_FALSE(model.movePrevious());
    model.setCurrentRow(0);
    EXPECT_EQ(changes, (Changes{{0, 2}, {2, 3}, {3, 0}, {0, 1}, {1, 0}}));
    expectCurrentEverywhere(0);
    EXPECT_EQ(test::ErrorOf([&] { model.setCurrentRow(4); }), QStringLiteral("Invalid argument."));

    // The record selector marks the current row only.
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).toString().isEmpty());
    EXPECT_TRUE(model.headerData(1, Qt::Vertical).toString().isEmpty());

    // A handler that moves on from the row it is told of: each change is told once, in order, and
    // both views end on the last row.
    changes.clear();
    const auto onward =
        QObject::connect(&model, &RecordsetTableModel::currentRowChanged, [this](int, int current) {
            if (current == 1)
                model.moveNext();
            model.setCurrentRow(model.currentRow()); // no change
        });
    click(grid3(), 1, kName);
    QApplication::processEvents(); // the clicked grid follows once it has finished with the click
    QObject::disconnect(onward);
    EXPECT_EQ(changes, (Changes{{0, 1}, {1, 2}}));
    expectCurrentEverywhere(2);

    // Tab leaves the grid, for the next control, and moves no row.
    grid1()->setFocus();
    QTest::keyClick(grid1(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid3());
    QTest::keyClick(grid3(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    expectCurrentEverywhere(2);
}

TEST_F(RecordsetTableModelTest, RefreshReadsTheRowsAgainAndKeepsOrClampsTheCurrentRow) {
    show();
    for (int column = 1; column < 6; ++column)
        grid1()->setColumnHidden(column, true); // the source list shows the names only
    model.setCurrentRow(2);                     // Mast C
    click(grid3(), 2, kPnad);
    changes.clear();

    // A source added before the current one; the command leaves the recordset on the source that was
    // current (and the same source stays current, one row lower).
    const QByteArray before = data.table->Bookmark();
    data.table->AddNew();
    data.table->SetField(QStringLiteral("System name"), QStringLiteral("Mast 0"));
    data.table->SetField(QStringLiteral("Kolejnosc"), 0);
    data.table->Update();
    data.table->SetBookmark(before);
    model.refresh();
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(cell(0, kName), QStringLiteral("Mast 0"));
    EXPECT_EQ(cell(4, kName), QStringLiteral("Mast D"));
    expectCurrentEverywhere(3);
    EXPECT_TRUE(changes.empty());
    for (int column = 1; column < 6; ++column)
        EXPECT_TRUE(grid1()->isColumnHidden(column)) << column;
    EXPECT_FALSE(grid3()->isColumnHidden(kPnad));
    EXPECT_EQ(grid3()->currentIndex().column(), kPnad); // the cell pointer stays in its column

    // A loop that walked the recordset off its end: the record current before stays current.
    data.table->MoveLast();
    data.table->MoveNext();
    model.refresh();
    expectCurrentEverywhere(3);
    EXPECT_TRUE(changes.empty());

    // Deleting the current source: the one after it takes its place; deleting the last: the one before.
    data.table->Delete();
    model.refresh();
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(cell(3, kName), QStringLiteral("Mast D"));
    expectCurrentEverywhere(3);
    EXPECT_EQ(changes, (Changes{{3, 3}}));
    data.table->Delete();
    model.refresh();
    EXPECT_EQ(model.rowCount(), 3);
    expectCurrentEverywhere(2);
    EXPECT_EQ(cell(2, kName), QStringLiteral("Mast B"));
    EXPECT_EQ(changes, (Changes{{3, 3}, {3, 2}}));

    // A move of the recordset by code, and Requery, which makes the first row current.
    data.table->Requery();
    model.refresh();
    expectCurrentEverywhere(0);
    EXPECT_EQ(changes, (Changes{{3, 3}, {3, 2}, {2, 0}}));
    EXPECT_EQ(grid3()->currentIndex().column(), kPnad);
    for (int column = 1; column < 6; ++column)
        EXPECT_TRUE(grid1()->isColumnHidden(column)) << column;
}

TEST_F(RecordsetTableModelTest, RebindingToNothingEmptiesTheViews) {
    show();
    model.setCurrentRow(1);
    model.setHeaderData(kPnad, Qt::Horizontal, QStringLiteral("Power\n[W]"));
    changes.clear();

    model.setRecordset(nullptr);
    EXPECT_EQ(changes, (Changes{{1, -1}}));
    EXPECT_EQ(model.currentRow(), -1);
    for (QTableView* view : {grid1(), grid3()}) {
        EXPECT_EQ(view->model()->rowCount(), 0);
        EXPECT_EQ(view->model()->columnCount(), 0);
        EXPECT_FALSE(view->currentIndex().isValid());
    }
    EXPECT_FALSE(model.moveNext());
    EXPECT_FALSE(model.moveFirst());
    EXPECT_EQ(test::ErrorOf([&] { model.setCurrentRow(0); }), QStringLiteral("Invalid argument."));
    model.refresh();
    EXPECT_EQ(changes.size(), 1u);

    // Bound again (a project opened anew): its current row is current, and a change; the captions of the
    // same layout stay.
    data.table = data.database->OpenTable(QStringLiteral("Systems"), QStringLiteral("Kolejka"));
    data.table->SetAbsolutePosition(2);
    model.setRecordset(data.table.get());
    EXPECT_EQ(changes, (Changes{{1, -1}, {-1, 2}}));
    expectCurrentEverywhere(2);
    EXPECT_EQ(model.headerData(kPnad, Qt::Horizontal).toString(), QStringLiteral("Power\n[W]"));
    EXPECT_EQ(cell(3, kName), QStringLiteral("Mast D"));
}

// The record selectors beside a bound grid's rows are as wide as a table view's own row header would be
// with the same rows and mark, wherever the mark stands and in another font.
TEST_F(RecordsetTableModelTest, RecordSelectorsMeasureAsTheViewsOwnRowHeader) {
    auto* plain = Make<QTableView>(&window, QStringLiteral("Plain"));
    window.layout()->addWidget(plain);
    plain->setModel(&model);
    plain->verticalHeader()->setDefaultSectionSize(grid1()->verticalHeader()->defaultSectionSize());
    show();
    const auto expectSame = [&](const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        EXPECT_EQ(grid1()->verticalHeader()->sizeHint(), plain->verticalHeader()->sizeHint());
        EXPECT_EQ(grid1()->verticalHeader()->width(), plain->verticalHeader()->width());
    };
    expectSame("as shown");
    for (int row : {3, 1, 0}) {
        click(grid1(), row, kName);
        expectCurrentEverywhere(row);
        expectSame("after a click");
    }
    QFont larger = window.font();
    larger.setPointSize(larger.pointSize() + 6);
    window.setFont(larger);
    expectSame("in a larger font");
}

TEST_F(RecordsetTableModelTest, Screenshot) {
    window.setWindowTitle(QStringLiteral("Sources"));
    model.setHeaderData(kName, Qt::Horizontal, QStringLiteral("Source\nname"));
    model.setHeaderData(kPnad, Qt::Horizontal, QStringLiteral("Power\n[W]"));
    model.setHeaderData(kErp, Qt::Horizontal, QStringLiteral("ERP\n[W]"));
    for (int column = 1; column < 6; ++column)
        grid1()->setColumnHidden(column, true);
    show();
    model.setCurrentRow(2);
    grid3()->resizeColumnsToContents();
    grid3()->setFocus();
    test::SaveScreenshot(window, QStringLiteral("RecordsetGrid.png"));
}

} // namespace
} // namespace vorlanta::ui
