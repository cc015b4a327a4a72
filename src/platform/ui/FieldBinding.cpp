/*
 * Keeps the text of a line edit, or of a combo box's line edit, in step with one field of the
 * model's current row. The model's signals lead to show(), which fills the box; store() carries
 * the text the other way when userChanged() says so. Both look up the column and the row afresh,
 * so a binding holds no position that could go stale.
 */
#include "platform/ui/FieldBinding.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/Error.h"

namespace vorlanta::ui {

FieldBinding::FieldBinding(QWidget* box, QLineEdit* text, RecordsetTableModel& model, QString fieldName)
    : QObject(box), text_(text), model_(&model), fieldName_(std::move(fieldName)) {
    // lineEdit() is null for a combo box that is not editable.
    if (!text_)
        throw Error(QStringLiteral("A bound combo box must be editable."));
    connect(&model, &RecordsetTableModel::currentRowUpdated, this, [this] { show(); });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                cellsChanged(topLeft, bottomRight);
            });
    show();
}

FieldBinding::FieldBinding(QLineEdit* box, RecordsetTableModel& model, QString fieldName)
    : FieldBinding(box, box, model, std::move(fieldName)) {}

FieldBinding::FieldBinding(QComboBox* box, RecordsetTableModel& model, QString fieldName)
    : FieldBinding(box, box->lineEdit(), model, std::move(fieldName)) {
    comparesText_ = true;
}

void FieldBinding::setConversion(ValueToText toText, TextToValue toValue) {
    toText_ = std::move(toText);
    toValue_ = std::move(toValue);
    show();
}

// With a maximum length of 5, a field holding ABCDEFG is compared as ABCDE, so a combo box left
// alone counts as unchanged.
bool FieldBinding::userChanged() const {
    // The box shows no more of the field than its maximum length, so that much of the field is the
    // text it would show unchanged; a longer field is never cut down by merely passing through.
    if (comparesText_)
        return text_->text() != currentFieldText().left(text_->maxLength());
    return text_->isModified();
}

QString FieldBinding::currentFieldText() const {
    const int column = model_ ? model_->fieldColumn(fieldName_) : -1;
    const int row = model_ ? model_->currentRow() : -1;
    if (column < 0 || row < 0)
        return {};
    const db::Value value = model_->value(row, column);
    return toText_ ? toText_(value) : FieldText(value, model_->decimalSeparator());
}

void FieldBinding::show() {
    const int column = model_ ? model_->fieldColumn(fieldName_) : -1;
    if (column >= 0) {
        const db::FieldDef& field = model_->field(column);
        // The limit must come before the text: when it grows from 10 to 20 characters, setText
        // would otherwise still cut at 10.
        if (field.type == db::FieldType::Text && field.size > 0)
            text_->setMaxLength(field.size);
    }
    text_->setText(currentFieldText()); // clears the box's modified flag
}

void FieldBinding::store() {
    if (readOnly_ || !userChanged() || !model_)
        return;
    const int column = model_->fieldColumn(fieldName_);
    const int row = model_->currentRow();
    if (column < 0 || row < 0)
        return;
    const QString text = text_->text();
    // Converted before anything is touched: a throw here leaves the row, the text and the modified
    // flag as they were.
    const db::Value value = toValue_ ? toValue_(text) : ParseFieldText(text, model_->field(column));
    // Makes cellsChanged skip the report of this write, so the typed text is not replaced; left
    // set after a failure, it would deafen the binding to later writes.
    storing_ = true;
    try {
        model_->writeField(row, column, value);
    } catch (...) {
        storing_ = false;
        throw;
    }
    storing_ = false;
    text_->setModified(false);
}

void FieldBinding::cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (storing_ || !model_)
        return;
    const int column = model_->fieldColumn(fieldName_);
    const int row = model_->currentRow();
    // If columns 2 to 4 of rows 0 to 9 changed, a field in column 3 is shown again for current row
    // 5 but not for row 10.
    if (column >= topLeft.column() && column <= bottomRight.column() && row >= topLeft.row() &&
        row <= bottomRight.row())
        show();
}

FieldBinding& BindField(QLineEdit* box, RecordsetTableModel& model, const QString& fieldName) {
    return *new FieldBinding(box, model, fieldName); // owned by the box
}

FieldBinding& BindField(QComboBox* box, RecordsetTableModel& model, const QString& fieldName) {
    return *new FieldBinding(box, model, fieldName); // owned by the box
}

} // namespace vorlanta::ui
