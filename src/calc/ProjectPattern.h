#pragma once

#include <QString>
#include <unordered_map>
#include <vector>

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

// Every embedded pattern of the open project, read from the same two recordsets once each, in their
// order, and split by order number in memory, for a command that loads the patterns of many sources:
// LoadProjectPattern finds each source's rows by a search over the whole table. Load gives exactly
// what LoadProjectPattern gives for the rows as they were read (the same first header row and first
// point row of an order number, the same checks of the rows that follow). The rows are a copy: once
// pattern rows are written, read them again (the recordsets requeried first).
class EmbeddedPatternRows {
public:
    EmbeddedPatternRows() = default; // no embedded pattern
    // Reads every row of both recordsets through RowField (neither moves). Database failures pass to
    // the caller as vorlanta::Error.
    EmbeddedPatternRows(const db::Recordset& headerRows, const db::Recordset& pointRows);

    // As LoadProjectPattern: true when the rows of sourceOrder hold a complete pattern of the layout
    // fileName names, which `pattern` now holds, marked as the pattern of (sourceOrder, fileName);
    // false leaves `pattern` exactly as it was.
    bool Load(PatternMemory& pattern, const QString& fileName, int sourceOrder) const;

private:
    struct Header {
        float gain = 0.0f;
        float horizontalBeamwidth = 0.0f;
    };
    // A point row's fields as the row-by-row reader judges them.
    struct Point {
        int kol = 0;
        qint64 record = 0;
        float value = 0.0f;
        bool kolNull = true;
        bool recordNull = true;
    };
    // Keyed by the number an order number's search ("Kol = ?") matches: the first row of each.
    std::unordered_map<double, Header> firstHeader_;
    std::unordered_map<double, std::size_t> firstPoint_;
    std::vector<Point> points_;
};

} // namespace vorlanta
