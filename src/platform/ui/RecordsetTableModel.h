#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QChar>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/db/Database.h"
#include "platform/ui/HandlerGuard.h"

class QTableView;

namespace vorlanta::ui {

// How a field value becomes the text of a cell or box, and a typed text the value to store.
using ValueToText = std::function<QString(const db::Value& value)>;
// Throws vorlanta::Error (the text the user sees after "Error - ") when the text stands for no value.
using TextToValue = std::function<db::Value(const QString& text)>;

// The text a cell or bound box shows for a stored value: Null and a blob as "", a text as it is, a
// whole number in digits, a Single or Double in the General form with the given decimal separator
// ("0.5", "1E-05"; at most 7 significant digits for a Single), a Boolean as "True" / "False".
QString FieldText(const db::Value& value, QChar decimalSeparator);

// A number typed by the user, read without regard to any locale: blanks around it are ignored, every ","
// counts as ".", and nothing else may stand around it ("1,5", " -.5", "2E3"). nullopt for any other text
// and for a number too large for a double.
std::optional<double> ParseNumberText(const QString& text);

// The value a typed text stands for in `field`: an empty text is Null; a text field takes the text as it
// is (its length is checked when it is stored); a numeric field takes ParseNumberText's number, a Boolean
// also "True" / "False". Throws vorlanta::Error ("Data type conversion error in field '<name>'.") for a
// text that is not a number.
db::Value ParseFieldText(const QString& text, const db::FieldDef& field);

// A table model over a recordset it does not own, for every data-bound grid: one row per record in the
// recordset's order, one column per field. The recordset must outlive the binding: rebind to another one
// or to nullptr (setRecordset) before it is closed or destroyed.
//
// Cells show FieldText of the stored value (or the column's own ValueToText), captioned by the field
// name unless setHeaderData gave the column another caption (a caption may hold line feeds, one header
// line each). Reading a cell never moves the recordset.
//
// Edits: setData writes the one field of that row (Edit, SetField, Update) and leaves the recordset on
// the current row again; a text the field cannot take (too long, not a number) is refused, the row keeps
// what it held and the failure is shown through the guard, once. Rows are never added or deleted here.
//
// The current row is the recordset's: one for every view bound to the model (BindGrid). The model moves
// the recordset when the current row changes, from a view or from code (setCurrentRow, the moves), and
// then emits currentRowUpdated() and currentRowChanged(previous, current), once per change. A change is a
// different record (or none) being current: a row that only moved to another position (rows added before
// it, its index key edited) is no change. Code that changes the recordset itself (AddNew / Update,
// Delete, Requery, its own moves) calls refresh() afterwards.
class RecordsetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Failures of the edits and of moves made from a view are shown through guard.
    explicit RecordsetTableModel(const HandlerGuard& guard, QObject* parent = nullptr);
    ~RecordsetTableModel() override;

    // Binds the model to recordset (nullptr: unbound, no rows and no columns), which becomes the one
    // shown; its current row stays current (at BOF / EOF: its first row). The column settings below are
    // kept when the new recordset has the same field names in the same order, else cleared. Emits
    // currentRowChanged whenever a record was or is now current: a new binding is a change of the current
    // record. Binding the recordset bound already is refresh().
    void setRecordset(db::Recordset* recordset);
    db::Recordset* recordset() const { return recordset_; }

    // Reads the rows again after the recordset changed under the model. The current row is the
    // recordset's current row when it has one; else (after a Delete, a move beyond an end) the record that
    // was current when it is still there, else the row at the same position, clamped to the last row; the
    // recordset is moved there. Views keep their current column and their column layout.
    void refresh();

    // --- Current row (-1: none, when unbound or without rows) ------------------------------------------
    int currentRow() const { return current_; }
    // Makes row (0 .. rowCount() - 1) current and moves the recordset to it; fails ("Invalid argument.")
    // for any other row.
    void setCurrentRow(int row);
    // Moves to the first, last, next or previous row; false, with the current row left as it is, when
    // there is no such row (no rows; at the last row for moveNext, at the first for movePrevious).
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();

    // --- Fields ------------------------------------------------------------------------------------
    // The column of a field by its name, matched without regard to case; -1 when there is none.
    int fieldColumn(const QString& name) const;
    const db::FieldDef& field(int column) const;
    // The stored value of a cell; Null when it cannot be read (a row deleted since the last refresh).
    db::Value value(int row, int column) const;
    // Writes value into the field of row: the recordset is moved there, edited, updated, and moved back
    // to the current row. Fails (vorlanta::Error) when the value does not fit the field or the write
    // fails; the row then keeps what it held. The views and bound boxes of that cell show the new value.
    void writeField(int row, int column, const db::Value& value);

    // --- Column settings ---------------------------------------------------------------------------
    // Every column of an updatable recordset is editable unless set otherwise.
    void setColumnEditable(int column, bool editable);
    // The text of the column's cells and the value a typed text stands for; an unset function falls back
    // to FieldText / ParseFieldText. An editor starts from the column's own text.
    void setColumnConversion(int column, ValueToText toText, TextToValue toValue = {});
    // Default: text to the left, numbers to the right, vertically centred.
    void setColumnAlignment(int column, Qt::Alignment alignment);
    // The decimal separator of numbers shown and of the texts editors start from (default: the user's
    // regional one). Typed numbers take both "." and ",".
    void setDecimalSeparator(QChar separator);
    QChar decimalSeparator() const { return decimalSeparator_; }

    // --- QAbstractTableModel -----------------------------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Text of a cell (Qt::EditRole): parsed and written as writeField does; false when refused (shown).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Horizontal: the column caption. Vertical: the record selector, a mark at the current row.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Sets the caption of a column (horizontal, Qt::DisplayRole or Qt::EditRole).
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;

signals:
    // The current row, or what it holds, may be other than what is shown: views and bound boxes show it
    // again. Emitted after every change of the current row (before currentRowChanged), after refresh()
    // and after a new binding.
    void currentRowUpdated();
    // Another record (or none, -1) became current; previous and current are row numbers.
    void currentRowChanged(int previous, int current);
    // A cell edited in a view (setData) has been written into its row: the grid's after-update event.
    // Not emitted for writes made from code (writeField), nor for an editor handed in unchanged. The row
    // keeps its place until refresh(), even when the edited field is the one the rows are ordered by.
    void afterUpdate(int row);

private:
    struct Column {
        std::optional<QString> caption;
        bool editable = true;
        ValueToText toText;
        TextToValue toValue;
        std::optional<Qt::Alignment> alignment;
    };
    friend class GridBinder;

    QString cellText(int row, int column) const;
    // Makes row current (the recordset is there already) and tells of the change when it is one.
    void becomeCurrent(int row);
    void announce(int previous, const QByteArray& previousRecord);
    QByteArray bookmarkHere() const;
    void markSelector(int row);

    HandlerGuard::Link guard_;
    db::Recordset* recordset_ = nullptr;
    std::vector<db::FieldDef> fields_;
    std::map<int, Column> columns_;
    QChar decimalSeparator_;
    int rows_ = 0;             // as last read; the views' row count
    int current_ = -1;         // the current row
    QByteArray currentRecord_; // bookmark of the current row
    bool refreshing_ = false;  // rows are being re-read: views do not report their own changes
};

// Binds a grid to the model: its current row follows the model's and the model's follows a click, an
// arrow key or a selector click in the grid. Rows are selected whole; the record selectors (the vertical
// header) show; typing, F2 or a double click edit the current cell; Tab leaves the grid for the next
// control. Once per grid; the grid keeps the model given here.
void BindGrid(QTableView* grid, RecordsetTableModel* model);

} // namespace vorlanta::ui
