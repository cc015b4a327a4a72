#pragma once

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "charts/DistanceChart.h"

namespace vorlanta {

namespace db {
class Database;
}

// Every source's line rows for the distance chart, read from Systems2 in one pass and split by
// source in memory, so that charting every source reads the table once and not once per source. A source
// finds the rows whose Systemname matches its name as the line-results lookup matches it (the field's
// collation: ASCII letters without regard to case, every other character as it is, trailing blanks
// counted), in ascending OdlPoziom.
class ChartRowsBySource {
public:
    // Reads Systems2 of the database; fails (vorlanta::Error) when the table lacks one of the fields.
    explicit ChartRowsBySource(db::Database& database);

    enum class Match {
        None,      // no row has that name
        Rows,      // the rows, in the order the lookup gives
        Unsettled, // the lookup alone can tell: an empty name, or rows whose order OdlPoziom does not
                   // settle (two at the same distance, or one without a number)
    };
    // The rows of the source named name; `rows` is set for Match::Rows.
    Match Find(const QString& name, const std::vector<DistanceRow>** rows) const;

    // The least and the greatest rowid among the rows the lookup of name finds, whatever their order;
    // nullopt when no row has that name (or the field compares names in another way than the pass). Every
    // such row lies in that stretch as long as no row is added to Systems2 or renamed there.
    struct RowidSpan {
        qint64 first = 0;
        qint64 last = 0;
    };
    std::optional<RowidSpan> Span(const QString& name) const;

private:
    struct Group {
        std::vector<DistanceRow> rows;
        bool settled = true;
        RowidSpan span;
    };
    QHash<QString, Group> groups_; // by the name with its ASCII letters in lower case
    bool collationKnown_ = true;   // false: the field compares names otherwise, and only lookups can tell
};

} // namespace vorlanta
