#include "charts/ChartRows.h"

#include <algorithm>

#include "platform/db/Database.h"

namespace vorlanta {

namespace {

// The key the field's collation compares by: ASCII letters folded to lower case, nothing else changed.
QString CollationKey(const QString& name) {
    QString key = name;
    for (QChar& c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

bool IsNumber(const db::Value& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Float:
    case QMetaType::Double:
        return !value.isNull();
    default:
        return false;
    }
}

float FloatOrZero(const db::Value& value) {
    return value.isNull() ? 0.0f : value.toFloat();
}

} // namespace

ChartRowsBySource::ChartRowsBySource(db::Database& database) {
    // Ordered by name (the field's collation) and distance: each source's rows come together, in the
    // order its own lookup gives them whenever their distances differ.
    auto rows = database.OpenRecordset(QStringLiteral(
        "SELECT Systemname, OdlPoziom, Odleglosc, FM_S, rowid FROM Systems2 ORDER BY Systemname, OdlPoziom"));
    Group* group = nullptr;
    QString groupKey;
    double lastDistance = 0.0;
    for (; !rows->IsEof(); rows->MoveNext()) {
        const db::Value name = rows->Field(0);
        if (name.isNull())
            continue; // no source's lookup finds a row without a name
        const QString key = CollationKey(name.toString());
        const qint64 rowid = rows->Field(4).toLongLong();
        if (!group || key != groupKey) {
            groupKey = key;
            group = &groups_[key];
            // A key met before would mean the order is not the collation's: leave it to the lookup.
            if (!group->rows.empty())
                group->settled = false;
            else
                group->span = {rowid, rowid};
        }
        group->span.first = std::min(group->span.first, rowid);
        group->span.last = std::max(group->span.last, rowid);
        const db::Value distance = rows->Field(1);
        if (!IsNumber(distance)) {
            group->settled = false;
        } else {
            const double d = distance.toDouble();
            if (!group->rows.empty() && !(d > lastDistance))
                group->settled = false;
            lastDistance = d;
        }
        group->rows.push_back(
            {FloatOrZero(distance), FloatOrZero(rows->Field(2)), FloatOrZero(rows->Field(3))});
    }
}

ChartRowsBySource::Match ChartRowsBySource::Find(const QString& name,
                                                 const std::vector<DistanceRow>** rows) const {
    if (name.isEmpty())
        return Match::Unsettled;
    const auto found = groups_.constFind(CollationKey(name));
    if (found == groups_.constEnd())
        return Match::None;
    if (!found->settled)
        return Match::Unsettled;
    *rows = &found->rows;
    return Match::Rows;
}

std::optional<ChartRowsBySource::RowidSpan> ChartRowsBySource::Span(const QString& name) const {
    const auto found = groups_.constFind(CollationKey(name));
    if (found == groups_.constEnd())
        return std::nullopt;
    return found->span;
}

} // namespace vorlanta
