#pragma once

class QLineEdit;

namespace vorlanta {
struct FieldRule;
}

namespace vorlanta::ui {

class Form1;
class SourceFields;

// The boxes of tab 2 that place the current source (Text48, Text49, Text50) and define the calculation
// line shared by every source (Text47, Text21, Text54 to Text56, Text44 to Text46). Leaving one stores its
// number, shows "Execution of calculation is required" when the stored value changed, and, except for
// the range of the line run, recalculates the current source and redraws the views.
class LineFields {
public:
    LineFields(Form1& form, const SourceFields& fields);

private:
    void lostFocus(const FieldRule& rule, QLineEdit* box) const;

    Form1& form_;
    const SourceFields& fields_;
};

} // namespace vorlanta::ui
