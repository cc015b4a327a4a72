#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "calc/LimitsInForce.h"
#include "platform/db/Database.h"

namespace vorlanta {

// The two tables of a limits file and their tab in the limits editor.
enum class LimitTab { Public, Occupational };

// "Pub" or "Occ".
QString LimitTableName(LimitTab tab);
// The record source the editor's grids are bound to, in ascending Fre: "SELECT *  FROM Pub  ORDER BY Fre ;".
QString LimitRecordSource(LimitTab tab);

// The fields of a limit row as stored; nullopt is an empty field.
struct LimitCells {
    std::optional<float> Fre, Lim, Fun, Par1, Par2;
};
LimitCells ReadLimitCells(const db::Recordset& recordset);

// The formula label under a grid: "Type function:" and a line feed; for a row whose Fun is 0 also the
// formula in letters and with the row's numbers, each line ending in a line feed. B (Par2) and E (Lim)
// carry a leading blank or "-", A (Par1) none; an empty B, E or A counts as 0. No row, or an empty Fun or
// one other than 0: the first line only.
QString LimitFormulaText(const std::optional<LimitCells>& row);

// The key filter of the limit grids: digits, ",", "-", ".", Enter (13), Esc (27) and the codes 37..40
// ("%", "&", "'", "(") pass unchanged; every other code (Backspace included) is dropped: the result is 0
// and beep is set.
int FilterLimitGridKey(int keyCode, bool* beep = nullptr);

// The table in memory of a tab from the rows of recordset, from its first row to its end, in ascending
// Fre (rows of equal Fre in the recordset's order), so that the levels follow a row whose Fre was edited.
// An empty Par2 reads 0, and so does an empty Fre, Lim, Fun or Par1 of a file made elsewhere. A table
// without rows keeps one row of zeros and counts 0 rows. The recordset is left on the row it was on.
void ReloadLimitTable(LimitsInForce& limits, LimitTab tab, db::Recordset& recordset);

} // namespace vorlanta
