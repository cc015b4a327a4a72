#pragma once

#include <QString>

#include "calc/CurrentPattern.h"

namespace vorlanta {

namespace db {
class Recordset;
}

// Loads the pattern embedded in the open project for the source with order number sourceOrder
// (Kolejnosc) into `pattern`. headerRows and pointRows are the main window's recordsets over the
// working copy, "SELECT *  FROM HRP_VRP_header  ORDER BY Kol ;" and
// "SELECT *  FROM HRP_VRP  ORDER BY Kol, Kol_rek ;". fileName is the source's VRPfile; its last three
// characters decide the layout ("VLP" in any case: two cuts, 722 rows; anything else: three-dimensional,
// 65,341 rows).
// True: the pattern was complete and `pattern` now holds it (tables, chart copies, PatternGain,
// PatternHorizontalBeamwidth), marked as the pattern of (sourceOrder, fileName); headerRows stays on the
// source's header row and pointRows on the row after the pattern's last.
// False: no header row, or not every row 0..N-1 of that order number is there (none, missing, out of
// order, or more than the layout holds); `pattern` is left exactly as it was.
// Database failures pass to the caller as vorlanta::Error.
bool LoadProjectPattern(PatternMemory& pattern, db::Recordset& headerRows, db::Recordset& pointRows,
                        const QString& fileName, int sourceOrder);

} // namespace vorlanta
