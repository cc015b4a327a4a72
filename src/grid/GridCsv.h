#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "grid/GridResult.h"

namespace vorlanta {

// The grid as CSV, in Windows-1252: the header "Total exposure (Public) [%] - Distance Y [m] \ X [m]" and
// the X position of each point; then one line per row, southernmost first: its Y position and each
// point's value, an empty field for a point within a validity radius. Numbers in the Str form (positions
// in double, values in single precision), fields parted by the separator character, CR LF after every
// line and once more at the end. Rows and points 0..N-1 of the result. progress(r) runs after row r.
QByteArray GridCsvText(const GridResult& result, QChar separator,
                       const std::function<void(int row)>& progress = {});

// The export's file name for the chosen one: a trailing ".exp" or ".sxp" (any case) becomes ".csv".
QString GridCsvFileName(const QString& chosen);

} // namespace vorlanta
