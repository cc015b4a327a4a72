#pragma once

namespace vorlanta::ui {

struct WindowServices;

// "Reference Limits" > "Limits": the decision of the limits in force (with its message, if any), then a
// new chart window in limits mode showing them; a chart window open before is closed first.
void ShowReferenceLevelChart(const WindowServices& services);

// "Reference Limits" > "User Defined Limits": the limits editor, built (its load takes the decision) when
// it is not open, else brought to the front.
void ShowLimitsEditor(const WindowServices& services);

} // namespace vorlanta::ui
