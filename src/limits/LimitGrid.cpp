/*
 * Supplies the limits editor with its queries, formula label and key filter, and copies an edited
 * table into the limits held in memory. A row goes from the recordset through ReadLimitCells,
 * where an empty field stays distinct from 0, and ReloadLimitTable then turns it into a row of
 * plain numbers. That reload walks the same recordset its caller works on, so it saves and
 * restores the current row.
 */
#include "limits/LimitGrid.h"

#include <algorithm>

#include "calc/LimitsFile.h"
#include "platform/Text.h"

namespace vorlanta {

namespace {

// A value that does not convert to a number gives nullopt just as an empty field does;
// ReloadLimitTable then puts 0 in its place.
std::optional<float> CellNumber(const db::Value& value) {
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<float>(number);
}

} // namespace

QString LimitTableName(LimitTab tab) {
    return QString::fromLatin1(tab == LimitTab::Public ? kPublicLimitTableName : kOccupationalLimitTableName);
}

QString LimitRecordSource(LimitTab tab) {
    return QStringLiteral("SELECT * ") + QStringLiteral(" FROM ") + LimitTableName(tab) +
           QStringLiteral(" ") + QStringLiteral(" ORDER BY Fre ;");
}

// Fields are read by position, and the query selects *, so the table's own column order must be
// Fre, Lim, Fun, Par1, Par2.
LimitCells ReadLimitCells(const db::Recordset& recordset) {
    LimitCells cells;
    cells.Fre = CellNumber(recordset.Field(0));
    cells.Lim = CellNumber(recordset.Field(1));
    cells.Fun = CellNumber(recordset.Field(2));
    cells.Par1 = CellNumber(recordset.Field(3));
    cells.Par2 = CellNumber(recordset.Field(4));
    return cells;
}

QString LimitFormulaText(const std::optional<LimitCells>& row) {
    QString text = QStringLiteral("Type function:\n");
    if (!row || !row->Fun || *row->Fun != 0.0f)
        return text;
    // Par2 3, Lim 10 and Par1 1 give "Limit = 3 +  10 * F ^ (1)", with two blanks before 10: one
    // from the joining text, one from the Str form.
    const QString b = SingleToText(row->Par2.value_or(0.0f), NumberForm::Str);
    const QString e = SingleToText(row->Lim.value_or(0.0f), NumberForm::Str);
    const QString a = SingleToText(row->Par1.value_or(0.0f), NumberForm::Plain);
    text += QStringLiteral("Limit = B + E ") + QStringLiteral("*") + QStringLiteral(" F ^ (A)") +
            QLatin1Char('\n');
    text += QStringLiteral("Limit =") + b + QStringLiteral(" + ") + e + QStringLiteral(" ") +
            QStringLiteral("*") + QStringLiteral(" F ^ (") + a + QStringLiteral(")") + QLatin1Char('\n');
    return text;
}

int FilterLimitGridKey(int keyCode, bool* beep) {
    // 0 is not among the passing codes, so a result of 0 means "dropped" without doubt.
    const bool passes = (keyCode >= 48 && keyCode <= 57) || keyCode == 44 || keyCode == 45 || keyCode == 46 ||
                        keyCode == 13 || keyCode == 27 || (keyCode >= 37 && keyCode <= 40);
    if (beep)
        *beep = !passes;
    return passes ? keyCode : 0;
}

void ReloadLimitTable(LimitsInForce& limits, LimitTab tab, db::Recordset& recordset) {
    // The loop below moves the current row. Before the first or past the last row there is none to
    // remember, and the position is then not restored.
    const QByteArray here = recordset.BOF() || recordset.IsEof() ? QByteArray() : recordset.Bookmark();
    std::vector<LimitRow> rows;
    if (recordset.RecordCount() > 0) {
        recordset.MoveFirst();
        while (!recordset.IsEof()) {
            const LimitCells cells = ReadLimitCells(recordset);
            rows.push_back(LimitRow{cells.Fre.value_or(0.0f), cells.Lim.value_or(0.0f),
                                    cells.Fun.value_or(0.0f), cells.Par1.value_or(0.0f),
                                    cells.Par2.value_or(0.0f)});
            recordset.MoveNext();
        }
    }
    if (!here.isEmpty())
        recordset.SetBookmark(here);
    // A recordset keeps the order of its last query: with rows 10, 400 and 2000, editing 10 to
    // 1000 gives 1000, 400, 2000 until it is sorted here.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LimitRow& a, const LimitRow& b) { return a.Fre < b.Fre; });
    // Counted before the row of zeros is added, so an empty table reports 0 rows although its
    // vector holds one.
    const int count = static_cast<int>(rows.size());
    if (rows.empty())
        rows.push_back(LimitRow{});
    if (tab == LimitTab::Public) {
        limits.PublicLimitTable = std::move(rows);
        limits.PublicLimitRows = count;
    } else {
        limits.OccupationalLimitTable = std::move(rows);
        limits.OccupationalLimitRows = count;
    }
}

} // namespace vorlanta
