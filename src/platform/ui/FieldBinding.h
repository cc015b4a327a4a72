#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/ui/RecordsetTableModel.h"

class QComboBox;
class QLineEdit;

namespace vorlanta::ui {

// A box that shows one field of a model's current row and writes back only what the user changed.
//
// It shows the value again whenever the model tells that the current row changed, was refreshed or
// rebound, and when that field of the current row is written (through a grid or another box); with no
// current row, or no such field, the box is empty. Showing sets the text as code does, which the user has
// not changed.
//
// A text box counts as changed by the user once they typed or pasted since the last show or store; text
// that code sets afterwards clears that again, since a box whose text code set holds no input. An editable
// combo box counts as changed while its text differs from the field's value as shown (cut to the box's
// maximum length): its list, its inline completion and its match of typed text to an entry all set the
// text as code does, so there only the text itself tells what the user made of it. store() writes the
// text back, through the conversion, only when changed; a read-only binding (a mirror of another box)
// never writes. A text field's Text(n) size becomes the box's maximum length. Made by BindField as a child
// of the box.
class FieldBinding : public QObject {
    Q_OBJECT
public:
    FieldBinding(QLineEdit* box, RecordsetTableModel& model, QString fieldName);
    // An editable combo box: its text field, whatever put the text there.
    FieldBinding(QComboBox* box, RecordsetTableModel& model, QString fieldName);

    const QString& fieldName() const { return fieldName_; }

    // How the value becomes the box's text and the text a value (a box in mW of a field in W converts
    // both ways); an unset function falls back to FieldText (with the model's decimal separator) and
    // ParseFieldText. Shown again at once.
    void setConversion(ValueToText toText, TextToValue toValue);
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }

    // Shows the current row's value; the text then counts as unchanged.
    void show();
    // Writes the text into the current row's field when the user changed it; afterwards it counts as
    // unchanged. Fails (vorlanta::Error) when the text stands for no value or the field cannot take it:
    // the row keeps what it held, the box its text, still counted as changed. Called by the window when
    // the user leaves the box (its lost-focus handler), not on every key.
    void store();
    bool userChanged() const;

private:
    FieldBinding(QWidget* box, QLineEdit* text, RecordsetTableModel& model, QString fieldName);
    QString currentFieldText() const; // the current row's value as the box would show it
    void cellsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    QLineEdit* text_;
    QPointer<RecordsetTableModel> model_;
    QString fieldName_;
    ValueToText toText_;
    TextToValue toValue_;
    bool readOnly_ = false;
    bool comparesText_ = false; // a combo box: changed means a text other than the field's
    bool storing_ = false;      // this binding's own write is being told back to it
};

// Binds box to the field (by name, without regard to case) of the model's current row and shows it.
FieldBinding& BindField(QLineEdit* box, RecordsetTableModel& model, const QString& fieldName);
FieldBinding& BindField(QComboBox* box, RecordsetTableModel& model, const QString& fieldName);

} // namespace vorlanta::ui
