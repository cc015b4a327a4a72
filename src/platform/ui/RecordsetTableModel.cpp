#include "platform/ui/RecordsetTableModel.h"

#include <QEvent>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPointer>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/Error.h"
#include "platform/Text.h"
#include "platform/ui/Twips.h"

namespace vorlanta::ui {

namespace {

bool IsNull(const db::Value& value) {
    return !value.isValid() || value.isNull();
}

bool IsNumeric(db::FieldType type) {
    return type != db::FieldType::Text && type != db::FieldType::Memo;
}

[[noreturn]] void FailInvalidArgument() {
    throw Error(QStringLiteral("Invalid argument."));
}

// The record selector of the current row.
const QChar kCurrentRowMark(0x25B6);

} // namespace

QString FieldText(const db::Value& value, QChar decimalSeparator) {
    if (IsNull(value))
        return QString();
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Float:
        return SingleToText(value.toFloat(), NumberForm::General, decimalSeparator);
    case QMetaType::Double:
        return DoubleToText(value.toDouble(), NumberForm::General, decimalSeparator);
    case QMetaType::QByteArray:
        return QString();
    default:
        return value.toString(); // whole numbers
    }
}

std::optional<double> ParseNumberText(const QString& text) {
    QString number = text.trimmed();
    if (number.isEmpty())
        return std::nullopt;
    number.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

db::Value ParseFieldText(const QString& text, const db::FieldDef& field) {
    if (!IsNumeric(field.type))
        return text.isEmpty() ? db::Value() : db::Value(text);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return db::Value();
    if (field.type == db::FieldType::Boolean) {
        if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return db::Value(true);
        if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return db::Value(false);
    }
    const std::optional<double> number = ParseNumberText(trimmed);
    if (!number)
        throw Error(QStringLiteral("Data type conversion error in field '%1'.").arg(field.name));
    if (field.type == db::FieldType::Boolean)
        return db::Value(*number != 0.0);
    return db::Value(*number); // the field's own rounding and range apply when it is stored
}

// --- The model -----------------------------------------------------------------------------------------

RecordsetTableModel::RecordsetTableModel(const HandlerGuard& guard, QObject* parent)
    : QAbstractTableModel(parent), guard_(guard.link()), decimalSeparator_(RegionalDecimalSeparator()) {}

RecordsetTableModel::~RecordsetTableModel() = default;

void RecordsetTableModel::setRecordset(db::Recordset* recordset) {
    if (recordset == recordset_) {
        refresh();
        return;
    }
    // Everything that can fail is read before the model changes.
    std::vector<db::FieldDef> fields;
    int rows = 0;
    int current = -1;
    if (recordset) {
        fields = recordset->Fields();
        rows = recordset->RecordCount();
        if (rows > 0) {
            current = recordset->AbsolutePosition();
            if (current < 0) {
                recordset->MoveFirst();
                current = 0;
            }
        }
    }
    const auto sameName = [](const db::FieldDef& a, const db::FieldDef& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
    };
    // While unbound, fields_ keeps the last layout, so that unbinding and binding the same table again
    // keeps the captions and other column settings.
    const bool sameLayout =
        !recordset || std::equal(fields.begin(), fields.end(), fields_.begin(), fields_.end(), sameName);
    const int previous = current_;

    refreshing_ = true;
    beginResetModel();
    recordset_ = recordset;
    if (recordset) {
        if (!sameLayout)
            columns_.clear();
        fields_ = std::move(fields);
    }
    rows_ = rows;
    current_ = current;
    currentRecord_ = bookmarkHere();
    endResetModel();
    refreshing_ = false;

    emit currentRowUpdated();
    if (previous >= 0 || current_ >= 0)
        emit currentRowChanged(previous, current_);
}

void RecordsetTableModel::refresh() {
    if (!recordset_) {
        emit currentRowUpdated();
        return;
    }
    const int count = recordset_->RecordCount();
    const int previous = current_;
    const QByteArray previousRecord = currentRecord_;
    struct Refreshing {
        bool& flag;
        explicit Refreshing(bool& f) : flag(f) { flag = true; }
        ~Refreshing() { flag = false; }
    };
    {
        const Refreshing refreshing(refreshing_);
        // Rows are added or taken at the end and every cell is read again, rather than a reset, which
        // would clear every view's current cell: the cell pointer stays in its column.
        if (count > rows_) {
            beginInsertRows(QModelIndex(), rows_, count - 1);
            rows_ = count;
            endInsertRows();
        } else if (count < rows_) {
            beginRemoveRows(QModelIndex(), count, rows_ - 1);
            rows_ = count;
            endRemoveRows();
        }
        if (rows_ > 0) {
            if (columnCount() > 0)
                emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
        }

        int row = -1;
        if (rows_ > 0) {
            row = recordset_->AbsolutePosition();
            if (row < 0 && !currentRecord_.isEmpty()) {
                try {
                    recordset_->SetBookmark(currentRecord_);
                    row = recordset_->AbsolutePosition();
                } catch (const Error&) {
                    row = -1; // the record that was current is gone
                }
            }
            if (row < 0) {
                row = std::clamp(current_, 0, rows_ - 1);
                recordset_->SetAbsolutePosition(row);
            }
        }
        current_ = row;
        currentRecord_ = bookmarkHere();
    }
    announce(previous, previousRecord);
}

void RecordsetTableModel::setCurrentRow(int row) {
    if (!recordset_ || row < 0 || row >= rows_)
        FailInvalidArgument();
    // Also when the row is current already: code may have moved the recordset since.
    recordset_->SetAbsolutePosition(row);
    becomeCurrent(row);
}

bool RecordsetTableModel::moveFirst() {
    if (rows_ == 0)
        return false;
    setCurrentRow(0);
    return true;
}

bool RecordsetTableModel::moveLast() {
    if (rows_ == 0)
        return false;
    setCurrentRow(rows_ - 1);
    return true;
}

bool RecordsetTableModel::moveNext() {
    if (current_ < 0 || current_ + 1 >= rows_)
        return false;
    setCurrentRow(current_ + 1);
    return true;
}

bool RecordsetTableModel::movePrevious() {
    if (current_ <= 0)
        return false;
    setCurrentRow(current_ - 1);
    return true;
}

void RecordsetTableModel::becomeCurrent(int row) {
    const int previous = current_;
    const QByteArray previousRecord = currentRecord_;
    current_ = row;
    currentRecord_ = bookmarkHere();
    if (previous == current_ && previousRecord == currentRecord_)
        return;
    markSelector(previous);
    markSelector(current_);
    announce(previous, previousRecord);
}

void RecordsetTableModel::announce(int previous, const QByteArray& previousRecord) {
    emit currentRowUpdated();
    const bool hadRow = previous >= 0;
    const bool hasRow = current_ >= 0;
    if (hadRow != hasRow || (hasRow && previousRecord != currentRecord_))
        emit currentRowChanged(previous, current_);
}

QByteArray RecordsetTableModel::bookmarkHere() const {
    if (!recordset_ || current_ < 0)
        return QByteArray();
    try {
        return recordset_->Bookmark();
    } catch (const Error&) {
        return QByteArray();
    }
}

void RecordsetTableModel::markSelector(int row) {
    if (row >= 0 && row < rows_)
        emit headerDataChanged(Qt::Vertical, row, row);
}

// --- Fields --------------------------------------------------------------------------------------------

int RecordsetTableModel::fieldColumn(const QString& name) const {
    if (!recordset_)
        return -1;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const db::FieldDef& RecordsetTableModel::field(int column) const {
    if (column < 0 || column >= columnCount())
        throw Error(QStringLiteral("Item %1 not found in this collection.").arg(column));
    return fields_[static_cast<std::size_t>(column)];
}

db::Value RecordsetTableModel::value(int row, int column) const {
    if (!recordset_ || row < 0 || row >= rows_ || column < 0 || column >= columnCount())
        return db::Value();
    try {
        return recordset_->RowField(row, column);
    } catch (const Error&) {
        return db::Value();
    }
}

void RecordsetTableModel::writeField(int row, int column, const db::Value& value) {
    if (!recordset_)
        throw Error(QStringLiteral("Object invalid or no longer set."));
    if (row < 0 || row >= rows_)
        FailInvalidArgument();
    field(column); // fails for a column that is not there
    db::Recordset& recordset = *recordset_;
    const auto backToCurrent = [&] {
        if (current_ < 0 || currentRecord_.isEmpty())
            return;
        try {
            recordset.SetBookmark(currentRecord_);
        } catch (const Error&) {
            // The current record went away under the model; the owner's refresh() finds a row again.
        }
    };
    recordset.SetAbsolutePosition(row);
    int storedAt = row;
    try {
        recordset.Edit();
        recordset.SetField(column, value);
        recordset.Update();
        storedAt = recordset.AbsolutePosition();
    } catch (...) {
        if (recordset.editMode() != db::Recordset::EditMode::None)
            recordset.CancelUpdate();
        backToCurrent();
        throw;
    }
    backToCurrent();
    if (storedAt == row) {
        emit dataChanged(index(row, column), index(row, column));
        return;
    }
    // An edited index key moved the row to its place in the order: every row from there on shows
    // another record, and the current record may stand elsewhere now.
    if (current_ >= 0)
        current_ = std::max(recordset.AbsolutePosition(), 0);
    emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    emit currentRowUpdated();
}

// --- Column settings -----------------------------------------------------------------------------------

void RecordsetTableModel::setColumnEditable(int column, bool editable) {
    columns_[column].editable = editable;
}

void RecordsetTableModel::setColumnConversion(int column, ValueToText toText, TextToValue toValue) {
    Column& settings = columns_[column];
    settings.toText = std::move(toText);
    settings.toValue = std::move(toValue);
    if (rows_ > 0 && column >= 0 && column < columnCount())
        emit dataChanged(index(0, column), index(rows_ - 1, column));
}

void RecordsetTableModel::setColumnAlignment(int column, Qt::Alignment alignment) {
    columns_[column].alignment = alignment;
    if (rows_ > 0 && column >= 0 && column < columnCount())
        emit dataChanged(index(0, column), index(rows_ - 1, column), {Qt::TextAlignmentRole});
}

void RecordsetTableModel::setDecimalSeparator(QChar separator) {
    decimalSeparator_ = separator;
    if (rows_ > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

// --- QAbstractTableModel -------------------------------------------------------------------------------

int RecordsetTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int RecordsetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !recordset_ ? 0 : static_cast<int>(fields_.size());
}

QString RecordsetTableModel::cellText(int row, int column) const {
    const db::Value stored = value(row, column);
    const auto found = columns_.find(column);
    if (found != columns_.end() && found->second.toText)
        return found->second.toText(stored);
    return FieldText(stored, decimalSeparator_);
}

QVariant RecordsetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !recordset_ || index.row() >= rows_ || index.column() >= columnCount())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        try {
            return cellText(index.row(), index.column());
        } catch (...) {
            return QVariant(); // a column's conversion that fails shows nothing
        }
    case Qt::TextAlignmentRole: {
        const auto found = columns_.find(index.column());
        if (found != columns_.end() && found->second.alignment)
            return QVariant::fromValue(*found->second.alignment);
        const bool numeric = IsNumeric(fields_[static_cast<std::size_t>(index.column())].type);
        return QVariant::fromValue(Qt::AlignVCenter | (numeric ? Qt::AlignRight : Qt::AlignLeft));
    }
    default:
        return QVariant();
    }
}

bool RecordsetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int row = index.row();
    const int column = index.column();
    const QString text = value.toString();
    std::exception_ptr failure;
    try {
        // An editor handed in unchanged writes nothing: an empty cell stays Null, a number keeps every
        // digit its text does not show.
        if (text == cellText(row, column))
            return true;
        const auto found = columns_.find(column);
        const db::Value typed = found != columns_.end() && found->second.toValue
                                    ? found->second.toValue(text)
                                    : ParseFieldText(text, fields_[static_cast<std::size_t>(column)]);
        writeField(row, column, typed);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        guard_.run([&] { std::rethrow_exception(failure); });
        return false;
    }
    emit afterUpdate(row);
    return true;
}

Qt::ItemFlags RecordsetTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || !recordset_)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const auto found = columns_.find(index.column());
    const bool editable = found == columns_.end() || found->second.editable;
    if (editable && recordset_->Updatable())
        flags |= Qt::ItemIsEditable;
    return flags;
}

QVariant RecordsetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return section == current_ ? QString(kCurrentRowMark) : QString();
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return QVariant();
    }
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || section < 0 || section >= columnCount())
        return QVariant();
    const auto found = columns_.find(section);
    if (found != columns_.end() && found->second.caption)
        return *found->second.caption;
    return fields_[static_cast<std::size_t>(section)].name;
}

bool RecordsetTableModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                        int role) {
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::EditRole) || section < 0 ||
        section >= columnCount())
        return false;
    columns_[section].caption = value.toString();
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

// --- Grids ---------------------------------------------------------------------------------------------

// The record selectors of a grid: the header beside its rows, which marks the current one. The grid asks
// for the header's size whenever a recordset is bound or the mark moves, and the header then measures
// up to two hundred of its sections, all blank but the marked one: it measures each caption once, as
// it would measure it (a section's size follows its caption alone where the model gives no size, font
// or icon of its own), until the header's font, style or screen changes.
class RecordSelectors : public QHeaderView {
public:
    explicit RecordSelectors(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {
        // As a table view's own row header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        const QAbstractItemModel* rows = model();
        if (!rows || isSortIndicatorShown() ||
            rows->headerData(logicalIndex, Qt::Vertical, Qt::SizeHintRole).isValid() ||
            rows->headerData(logicalIndex, Qt::Vertical, Qt::FontRole).isValid() ||
            rows->headerData(logicalIndex, Qt::Vertical, Qt::DecorationRole).isValid())
            return QHeaderView::sectionSizeFromContents(logicalIndex);
        const QString caption = rows->headerData(logicalIndex, Qt::Vertical, Qt::DisplayRole).toString();
        const auto found = sizes_.constFind(caption);
        if (found != sizes_.constEnd())
            return *found;
        return *sizes_.insert(caption, QHeaderView::sectionSizeFromContents(logicalIndex));
    }
    bool event(QEvent* event) override {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ScreenChangeInternal: // another screen may show the font otherwise
        case QEvent::Polish:
            sizes_.clear();
            break;
        default:
            break;
        }
        return QHeaderView::event(event);
    }

private:
    mutable QHash<QString, QSize> sizes_;
};

// Keeps one grid's current row and the model's the same, in both directions. A child of the grid.
class GridBinder : public QObject {
public:
    GridBinder(QTableView* grid, RecordsetTableModel* model) : QObject(grid), grid_(grid), model_(model) {
        connect(model, &RecordsetTableModel::currentRowUpdated, this, [this] { showCurrentRow(); });
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { gridRowChanged(current); });
        showCurrentRow();
    }

private:
    int firstShownColumn() const {
        const QHeaderView* header = grid_->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int logical = header->logicalIndex(visual);
            if (!grid_->isColumnHidden(logical))
                return logical;
        }
        return 0;
    }

    void showCurrentRow() {
        QItemSelectionModel* selection = grid_->selectionModel();
        if (!model_ || !selection || selection->model() != model_)
            return;
        const int row = model_->currentRow();
        syncing_ = true;
        if (row < 0 || model_->columnCount() == 0) {
            selection->clear();
        } else {
            const QModelIndex shown = selection->currentIndex();
            const int column = shown.isValid() && !grid_->isColumnHidden(shown.column()) ? shown.column()
                                                                                         : firstShownColumn();
            const QModelIndex target = model_->index(row, column);
            if (shown != target || !selection->isRowSelected(row))
                selection->setCurrentIndex(target,
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            grid_->scrollTo(target);
        }
        syncing_ = false;
    }

    void gridRowChanged(const QModelIndex& current) {
        if (syncing_ || !model_ || model_->refreshing_ || !current.isValid() ||
            current.row() == model_->currentRow())
            return;
        const int row = current.row();
        const bool moved = model_->guard_.run([&] { model_->setCurrentRow(row); });
        if (!moved || model_->currentRow() != row) {
            // The move failed (and was shown), or a handler of the change moved on to another row: the
            // grid shows the row that is current once it has finished with the click or key that
            // started this, which would select its own row again.
            QMetaObject::invokeMethod(
                this, [this] { showCurrentRow(); }, Qt::QueuedConnection);
        }
    }

    QTableView* grid_;
    QPointer<RecordsetTableModel> model_;
    bool syncing_ = false; // the grid is being set to the model's row
};

void BindGrid(QTableView* grid, RecordsetTableModel* model) {
    grid->setVerticalHeader(new RecordSelectors(grid));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    grid->setTabKeyNavigation(false); // Tab leaves the grid
    QHeaderView* selectors = grid->verticalHeader();
    selectors->setVisible(true);
    // Rows as high as the program's one-line boxes (285 twips), or the text when the font is larger.
    selectors->setDefaultSectionSize(std::max(Twips(285), grid->fontMetrics().height() + 4));
    new GridBinder(grid, model); // owned by the grid
}

} // namespace vorlanta::ui
