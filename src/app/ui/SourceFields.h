#pragma once

#include <QString>
#include <optional>

#include "app/FieldRules.h"

class QLineEdit;
class QWidget;

namespace vorlanta::ui {

class Form1;

// The source input and result boxes of the main window (every copy): the key families, the Enter chains,
// the mirror copies that pass the focus on, and what leaving a box stores into the current source before
// the recalculation. Installed once on the window's controls; the conversion pairs (PowerGainFields) and
// the calculation-line boxes (LineFields) build on the helpers here.
//
// A box writes back only what the user changed: leaving a box whose text only code set (a recalculation,
// the showing of the current source) stores nothing.
class SourceFields {
public:
    explicit SourceFields(Form1& form);

    // Moves the focus to the control named `name` ("Text2_0", "Text47", "Command12") and selects a box's
    // whole text. A control that cannot take the focus now leaves it where it is.
    void MoveOnTo(const QString& name) const;
    QWidget* Control(const QString& name) const;
    ChainState Chain(int copy) const;

    // The numeric filter of a box and, on Enter, "0" into an empty box (zeroWhenEmpty) and the move to
    // the box's Enter target. Returns the key code the box receives.
    int NumericKey(QLineEdit* box, const QString& base, int copy, int key, bool zeroWhenEmpty) const;

    // What storing a number found: the field's value before (empty when it held none) and after, both as
    // the field holds them.
    struct Stored {
        std::optional<float> previous;
        float stored = 0.0f;
        bool Changed() const { return previous && *previous != stored; }
    };
    // Stores Liczba of the box's text (in the unit factor given: the value is multiplied by it) into the
    // current source's field when the user changed the box; nullopt when nothing was stored. A value the
    // field cannot hold fails (vorlanta::Error) and the field keeps its value.
    std::optional<Stored> StoreSourceNumber(QLineEdit* box, const QString& field, double factor = 1.0) const;
    // The same into a field of the project's GeneralData row.
    std::optional<Stored> StoreGeneralNumber(QLineEdit* box, const QString& field) const;
    // Stores a number the program worked out into the current source's field.
    void StoreSourceValue(const QString& field, double value) const;
    void ShowStaleResults() const;

    // The key handling of the box's family, and the got-focus rule of the mirror copies.
    int FamilyKey(const FieldRule& rule, QLineEdit* box, int copy, int key) const;
    void GotFocus(const FieldRule& rule, int copy) const;

private:
    void install(const FieldRule& rule, int copy);
    void lostFocus(const FieldRule& rule, QLineEdit* box, int copy) const;
    void updatePlacementTables() const;

    Form1& form_;
};

} // namespace vorlanta::ui
