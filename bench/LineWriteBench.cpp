// The line rows a run writes: 10 sources x N points replacing Systems2 in one transaction, three ways in
// the same iteration on the same project: the session's writer of line rows, a plain insert of the same
// rows (one statement prepared once, bound per row, nothing else) and Execute with 64 rows per statement
// (the way the rows were written before). Counters: each one's time and the ratios to the plain insert
// (target: writer_ratio within 1.5). Real files in a temporary folder.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>

#include "project/ProjectSession.h"
#include "project/SourceRows.h"
#include "support/builders/ProjectBuilder.h"

namespace vorlanta {
namespace {

const QString kPassword = QStringLiteral("b3nchm4rk0nly00000");
constexpr int kSources = 10;

struct LineProject {
    QTemporaryDir folder;
    ProjectState project;
    ProjectSession session{project};
    std::vector<ComputedLineSource> computed;

    explicit LineProject(int points) {
        const std::filesystem::path home = folder.path().toStdString();
        test::ProjectBuilder(kSources).Write(home / "ten.exp", kPassword);
        session.Bind(home / "ten.exp", kPassword, home / "ten.exp");
        computed.resize(kSources);
        for (int s = 0; s < kSources; ++s) {
            ComputedLineSource& source = computed[static_cast<std::size_t>(s)];
            source.source.SystemName = QStringLiteral("Source %1").arg(s + 1);
            source.outcome.storedPointCuts = s % 2 == 0;
            source.rows.resize(static_cast<std::size_t>(points));
            for (int k = 0; k < points; ++k) {
                PointRecord& row = source.rows[static_cast<std::size_t>(k)];
                row.Systemname = source.source.SystemName;
                int i = 0;
                for (const LineRowField& field : LineRowFields())
                    if (field.number)
                        row.*field.number = static_cast<float>(k) * 0.37f + static_cast<float>(++i);
            }
        }
    }
};

std::vector<const LineRowField*> RunFields() {
    std::vector<const LineRowField*> fields;
    for (const LineRowField& field : LineRowFields())
        if (field.writtenByRun)
            fields.push_back(&field);
    return fields;
}

QString Insert(int rows) {
    const QStringList names = LineRowInsertFields();
    const QString one =
        QStringLiteral("(") + QStringList(names.size(), QStringLiteral("?")).join(',') + QStringLiteral(")");
    return QStringLiteral("INSERT INTO Systems2 (%1) VALUES %2")
        .arg(names.join(QLatin1Char(',')), QStringList(rows, one).join(QLatin1Char(',')));
}

void Writer(LineProject& site) {
    db::Transaction transaction(site.session.Database());
    site.session.ReplaceLineRows(site.computed);
    transaction.Commit();
}

// The same rows with nothing but the statement: values bound straight from the records.
void PlainInsert(LineProject& site) {
    db::Database& database = site.session.Database();
    const std::vector<const LineRowField*> fields = RunFields();
    db::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE FROM Systems2"));
    db::PreparedStatement insert(database, Insert(1));
    for (const ComputedLineSource& source : site.computed) {
        for (const PointRecord& row : source.rows) {
            insert.Bind(1, source.source.SystemName);
            for (std::size_t i = 1; i < fields.size(); ++i) {
                if (fields[i]->written == WrittenBy::WithCuts && !source.outcome.storedPointCuts)
                    insert.BindNull(static_cast<int>(i) + 1);
                else
                    insert.Bind(static_cast<int>(i) + 1, row.*fields[i]->number);
            }
            insert.Step();
        }
    }
    transaction.Commit();
}

// The rows as they were written before: Execute, 64 rows per statement.
void Execute64(LineProject& site) {
    db::Database& database = site.session.Database();
    db::Transaction transaction(database);
    database.Execute(QStringLiteral("DELETE FROM Systems2"));
    db::Params params;
    int pending = 0;
    const auto flush = [&] {
        if (pending > 0)
            database.Execute(Insert(pending), params);
        params.clear();
        pending = 0;
    };
    for (const ComputedLineSource& source : site.computed) {
        for (const PointRecord& row : source.rows) {
            AppendLineRowValues(params, source.source.SystemName, row, source.outcome.storedPointCuts);
            if (++pending == 64)
                flush();
        }
    }
    flush();
    transaction.Commit();
}

template <class F> double Seconds(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_LineRowWrites(benchmark::State& state) {
    LineProject site(static_cast<int>(state.range(0)));
    double writer = 0;
    double plain = 0;
    double execute = 0;
    PlainInsert(site); // the table full before the first way too, as before every other
    for (auto _ : state) {
        // Each way starts from the same full table, in turn.
        plain += Seconds([&] { PlainInsert(site); });
        writer += Seconds([&] { Writer(site); });
        execute += Seconds([&] { Execute64(site); });
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["writer_ms"] = writer / n * 1e3;
    state.counters["plain_ms"] = plain / n * 1e3;
    state.counters["execute64_ms"] = execute / n * 1e3;
    state.counters["writer_ratio"] = writer / plain;
    state.counters["execute64_ratio"] = execute / plain;
    state.SetLabel(QStringLiteral("10 sources x %1 points, target writer_ratio <= 1.5")
                       .arg(state.range(0))
                       .toStdString());
}
BENCHMARK(BM_LineRowWrites)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineRowWrites)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace vorlanta
