#pragma once

namespace vorlanta::ui {

class Form1;

// "Reference Limits" > "Limits": the decision of the limits in force (with its message, if any), then a
// new chart window in limits mode showing them; a chart window open before is closed first.
void ShowReferenceLevelChart(Form1& form);

// "Reference Limits" > "User Defined Limits": the limits editor, built (its load takes the decision) when
// it is not open, else brought to the front.
void ShowLimitsEditor(Form1& form);

} // namespace vorlanta::ui
