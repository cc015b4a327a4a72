#include "platform/ui/FieldBinding.h"

#include <QComboBox>
#include <QLineEdit>

#include "platform/Error.h"

namespace vorlanta::ui {

FieldBinding::FieldBinding(QWidget* box, QLineEdit* text, RecordsetTableModel& model, QString fieldName)
    : QObject(box), text_(text), model_(&model), fieldName_(std::move(fieldName)) {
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
    // A chosen entry reaches the text field as code-set text, then activated tells that the user chose it.
    connect(box, &QComboBox::activated, this, [this] { picked_ = true; });
    connect(text_, &QLineEdit::textChanged, this, [this] {
        if (!text_->isModified())
            picked_ = false;
    });
}

void FieldBinding::setConversion(ValueToText toText, TextToValue toValue) {
    toText_ = std::move(toText);
    toValue_ = std::move(toValue);
    show();
}

bool FieldBinding::userChanged() const {
    return text_->isModified() || picked_;
}

void FieldBinding::show() {
    QString text;
    const int column = model_ ? model_->fieldColumn(fieldName_) : -1;
    if (column >= 0) {
        const db::FieldDef& field = model_->field(column);
        if (field.type == db::FieldType::Text && field.size > 0)
            text_->setMaxLength(field.size);
        const int row = model_->currentRow();
        if (row >= 0) {
            const db::Value value = model_->value(row, column);
            text = toText_ ? toText_(value) : FieldText(value, model_->decimalSeparator());
        }
    }
    text_->setText(text); // clears the box's modified flag
    picked_ = false;
}

void FieldBinding::store() {
    if (readOnly_ || !userChanged() || !model_)
        return;
    const int column = model_->fieldColumn(fieldName_);
    const int row = model_->currentRow();
    if (column < 0 || row < 0)
        return;
    const QString text = text_->text();
    const db::Value value = toValue_ ? toValue_(text) : ParseFieldText(text, model_->field(column));
    storing_ = true;
    try {
        model_->writeField(row, column, value);
    } catch (...) {
        storing_ = false;
        throw;
    }
    storing_ = false;
    text_->setModified(false);
    picked_ = false;
}

void FieldBinding::cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    if (storing_ || !model_)
        return;
    const int column = model_->fieldColumn(fieldName_);
    const int row = model_->currentRow();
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
