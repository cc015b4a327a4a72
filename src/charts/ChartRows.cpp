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

// The text without its trailing blanks, as SQLite's rtrim() gives it.
QString RightTrimmed(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return text.left(end);
}

float FloatOrZero(const db::Value& value) {
    return value.isNull() ? 0.0f : value.toFloat();
}

} // namespace

ChartRowsBySource::ChartRowsBySource(db::Database& database) {
    // Read as stored and put in order here: each source's rows go to its group, and a group whose
    // distances all differ is put in ascending distance, the order its own lookup gives. Sorting the
    // whole table by name first would cost more than reading it.
    // The last two columns tell whether the field compares names as the groups do (a file of another
    // program may give it another collation): letter case ignored, trailing blanks counted.
    auto rows = database.OpenRecordset(QStringLiteral(
        "SELECT Systemname, OdlPoziom, Odleglosc, FM_S, rowid, Systemname = lower(Systemname), "
        "Systemname = rtrim(Systemname) FROM Systems2"));
    Group* group = nullptr;
    QString lastName;
    for (; !rows->IsEof(); rows->MoveNext()) {
        const db::Value name = rows->Field(0);
        if (name.isNull())
            continue; // no source's lookup finds a row without a name
        const QString text = name.toString();
        if (rows->Field(5).toInt() != 1 || (rows->Field(6).toInt() == 1) != (text == RightTrimmed(text)))
            collationKnown_ = false;
        if (!group || text != lastName) {
            lastName = text;
            const QString key = CollationKey(text);
            const bool added = !groups_.contains(key);
            group = &groups_[key];
            if (added)
                group->span = {rows->Field(4).toLongLong(), rows->Field(4).toLongLong()};
        }
        const qint64 rowid = rows->Field(4).toLongLong();
        group->span.first = std::min(group->span.first, rowid);
        group->span.last = std::max(group->span.last, rowid);
        const db::Value distance = rows->Field(1);
        if (!IsNumber(distance))
            group->settled = false;
        group->rows.push_back(
            {FloatOrZero(distance), FloatOrZero(rows->Field(2)), FloatOrZero(rows->Field(3))});
    }
    for (Group& each : groups_) {
        if (!each.settled)
            continue;
        std::sort(each.rows.begin(), each.rows.end(),
                  [](const DistanceRow& a, const DistanceRow& b) { return a.OdlPoziom < b.OdlPoziom; });
        // Two rows at one distance: the lookup's order of the two is its own.
        const auto tie =
            std::adjacent_find(each.rows.begin(), each.rows.end(),
                               [](const auto& a, const auto& b) { return !(a.OdlPoziom < b.OdlPoziom); });
        each.settled = tie == each.rows.end();
    }
}

ChartRowsBySource::Match ChartRowsBySource::Find(const QString& name,
                                                 const std::vector<DistanceRow>** rows) const {
    if (name.isEmpty() || !collationKnown_)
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
    if (!collationKnown_)
        return std::nullopt;
    const auto found = groups_.constFind(CollationKey(name));
    if (found == groups_.constEnd())
        return std::nullopt;
    return found->span;
}

} // namespace vorlanta
