#include "calc/ProjectPattern.h"

#include <QLatin1StringView>
#include <algorithm>
#include <optional>
#include <vector>

#include "calc/PointCalculation.h"
#include "platform/db/Database.h"

namespace vorlanta {

namespace {

constexpr int kCutPoints = 361;                        // one value per whole degree, 0..360
constexpr int kTwoCutRows = 2 * kCutPoints;            // vertical cut, then horizontal cut
constexpr int kThetaPoints = 181;                      // THETA 0..180
constexpr int kThreeDRows = kCutPoints * kThetaPoints; // PHI outer, THETA inner

float SingleOrZero(const db::Value& value) {
    return value.isNull() ? 0.0f : value.toFloat();
}

int FieldPosition(const db::Recordset& rows, QLatin1StringView name) {
    const std::vector<QString> names = rows.FieldNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    throw Error(QStringLiteral("Item not found in this collection. (%1)").arg(name));
}

} // namespace

namespace {

// Fills `pattern` with a complete pattern read from the project: its header's gain and horizontal
// beamwidth and its point rows' values 0..N-1 in Kol_rek order.
void StoreProjectPattern(PatternMemory& pattern, float gain, float horizontalBeamwidth, bool twoCut,
                         const std::vector<float>& values, int sourceOrder, const QString& fileName) {
    pattern.SetPatternGain(gain);
    pattern.PatternHorizontalBeamwidth = horizontalBeamwidth;
    if (twoCut) {
        PatternCut vertical{};
        PatternCut horizontal{};
        for (int i = 0; i < kCutPoints; ++i) {
            vertical[i] = values[static_cast<std::size_t>(i)];
            horizontal[i] = values[static_cast<std::size_t>(kCutPoints + i)];
            pattern.VrpChartValues[i] = vertical[i];
            pattern.VrpChartAngles[i] = static_cast<float>(i);
            pattern.HrpChartValues[i] = horizontal[i];
            pattern.HrpChartAngles[i] = static_cast<float>(i);
        }
        pattern.ReplaceCuts(vertical, horizontal);
    } else {
        Pattern3DRows rows(kCutPoints);
        for (int phi = 0; phi < kCutPoints; ++phi)
            for (int theta = 0; theta < kThetaPoints; ++theta)
                rows[static_cast<std::size_t>(phi)].values[theta] =
                    values[static_cast<std::size_t>(phi * kThetaPoints + theta)];
        const auto f = [&rows](int phi, int theta) {
            return rows[static_cast<std::size_t>(phi)].values[theta];
        };
        for (int i = 0; i < kCutPoints; ++i) {
            pattern.HrpChartAngles[i] = static_cast<float>(i);
            pattern.HrpChartValues[i] = f(i, 90); // horizontal cut at the horizon
            pattern.VrpChartAngles[i] = static_cast<float>(i);
        }
        // Vertical cut through PHI 0 and 180, in the vertical-cut convention (0 front horizon, 90 down,
        // 180 back horizon, 270 up): the front quarters first, then the back half over them.
        for (int j = 270; j <= 360; ++j)
            pattern.VrpChartValues[j] = f(0, j - 270);
        for (int j = 0; j <= 90; ++j)
            pattern.VrpChartValues[j] = f(0, j + 90);
        for (int j = 91; j <= 270; ++j)
            pattern.VrpChartValues[j] = f(180, 270 - j);
        pattern.Replace3DTable(std::move(rows));
    }
    pattern.SetSource(sourceOrder, fileName);
}

// The number a stored Kol is to the search "Kol = ?" with a whole number: a number as stored; a text,
// a blob or Null matches no number.
std::optional<double> SearchedNumber(const db::Value& kol) {
    switch (kol.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return kol.toDouble();
    default:
        return std::nullopt;
    }
}

} // namespace

bool LoadProjectPattern(PatternMemory& pattern, db::Recordset& headerRows, db::Recordset& pointRows,
                        const QString& fileName, int sourceOrder) {
    const bool twoCut = IsTwoCutPatternFile(fileName);
    const int expectedRows = twoCut ? kTwoCutRows : kThreeDRows;
    const db::Params order{db::Value(sourceOrder)};
    const QString criterion = QStringLiteral("Kol = ?");

    if (headerRows.RecordCount() <= 0)
        return false;
    headerRows.FindFirst(criterion, order);
    if (headerRows.NoMatch())
        return false;
    const float gain = SingleOrZero(headerRows.Field(QStringLiteral("Antena_gain")));
    const float horizontalBeamwidth = SingleOrZero(headerRows.Field(QStringLiteral("Horizontal_beam")));

    if (pointRows.RecordCount() <= 0)
        return false;
    pointRows.MoveFirst();
    pointRows.FindFirst(criterion, order);
    if (pointRows.NoMatch())
        return false;

    // Read the whole pattern before anything changes: every row 0..N-1 of this order number, in turn.
    const int kolField = FieldPosition(pointRows, QLatin1StringView("Kol"));
    const int recordField = FieldPosition(pointRows, QLatin1StringView("Kol_rek"));
    const int valueField = FieldPosition(pointRows, QLatin1StringView("F_value"));
    std::vector<float> values(static_cast<std::size_t>(expectedRows));
    for (int k = 0; k < expectedRows; ++k) {
        if (pointRows.IsEof())
            return false;
        const db::Value kol = pointRows.Field(kolField);
        const db::Value record = pointRows.Field(recordField);
        if (kol.isNull() || kol.toInt() != sourceOrder || record.isNull() || record.toLongLong() != k)
            return false;
        values[static_cast<std::size_t>(k)] = SingleOrZero(pointRows.Field(valueField));
        pointRows.MoveNext();
    }
    if (!pointRows.IsEof()) {
        const db::Value kol = pointRows.Field(kolField);
        if (!kol.isNull() && kol.toInt() == sourceOrder)
            return false; // more rows than the layout holds: the pattern is not of this layout
    }

    StoreProjectPattern(pattern, gain, horizontalBeamwidth, twoCut, values, sourceOrder, fileName);
    return true;
}

EmbeddedPatternRows::EmbeddedPatternRows(const db::Recordset& headerRows, const db::Recordset& pointRows) {
    {
        const int kolField = FieldPosition(headerRows, QLatin1StringView("Kol"));
        const int gainField = FieldPosition(headerRows, QLatin1StringView("Antena_gain"));
        const int beamField = FieldPosition(headerRows, QLatin1StringView("Horizontal_beam"));
        const int count = headerRows.RecordCount();
        for (int row = 0; row < count; ++row) {
            const std::optional<double> key = SearchedNumber(headerRows.RowField(row, kolField));
            if (!key || firstHeader_.count(*key))
                continue;
            firstHeader_.emplace(*key, Header{SingleOrZero(headerRows.RowField(row, gainField)),
                                              SingleOrZero(headerRows.RowField(row, beamField))});
        }
    }
    const int kolField = FieldPosition(pointRows, QLatin1StringView("Kol"));
    const int recordField = FieldPosition(pointRows, QLatin1StringView("Kol_rek"));
    const int valueField = FieldPosition(pointRows, QLatin1StringView("F_value"));
    const int count = pointRows.RecordCount();
    points_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int row = 0; row < count; ++row) {
        const db::Value kol = pointRows.RowField(row, kolField);
        const db::Value record = pointRows.RowField(row, recordField);
        Point point;
        point.kolNull = kol.isNull();
        point.kol = kol.toInt();
        point.recordNull = record.isNull();
        point.record = record.toLongLong();
        point.value = SingleOrZero(pointRows.RowField(row, valueField));
        if (const std::optional<double> key = SearchedNumber(kol))
            firstPoint_.try_emplace(*key, points_.size());
        points_.push_back(point);
    }
}

bool EmbeddedPatternRows::Load(PatternMemory& pattern, const QString& fileName, int sourceOrder) const {
    const bool twoCut = IsTwoCutPatternFile(fileName);
    const int expectedRows = twoCut ? kTwoCutRows : kThreeDRows;
    const auto header = firstHeader_.find(static_cast<double>(sourceOrder));
    if (header == firstHeader_.end())
        return false;
    const auto first = firstPoint_.find(static_cast<double>(sourceOrder));
    if (first == firstPoint_.end())
        return false;

    // The same checks as the row-by-row reader: every row 0..N-1 of this order number, in turn.
    std::vector<float> values(static_cast<std::size_t>(expectedRows));
    std::size_t row = first->second;
    for (int k = 0; k < expectedRows; ++k, ++row) {
        if (row >= points_.size())
            return false;
        const Point& point = points_[row];
        if (point.kolNull || point.kol != sourceOrder || point.recordNull || point.record != k)
            return false;
        values[static_cast<std::size_t>(k)] = point.value;
    }
    if (row < points_.size() && !points_[row].kolNull && points_[row].kol == sourceOrder)
        return false; // more rows than the layout holds: the pattern is not of this layout

    StoreProjectPattern(pattern, header->second.gain, header->second.horizontalBeamwidth, twoCut, values,
                        sourceOrder, fileName);
    return true;
}

} // namespace vorlanta
