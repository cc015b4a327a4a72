#pragma once

#include "platform/Color.h"

namespace vorlanta {

// The background colour of a compliance-distance box (Text19 or Text20) of the main window's copy `copy`
// (0 main tab, 1 selected-source tab) after a calculation: orange where the distance was raised to its
// floor, else the copy's own colour (the pale yellow of the read-only mirror on tab 1, grey on tab 0).
Rgb ComplianceBoxColor(int copy, bool raised);

} // namespace vorlanta
