// One point calculation, as the line and grid runs make it millions of times: typed factors, a two-cut
// pattern and a three-dimensional pattern. Each benchmark also counts heap allocations made inside the
// call (the target is none) and fails when there are any.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstddef>

#include "app/AppState.h"
#include "calc/PointCalculation.h"
#include "support/WorkedExample.h"

// Counting allocator: every malloc of the process (operator new and Qt's containers included) passes
// through here on its way to the C library's own.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
}
namespace {
std::atomic<long> allocationCount{0};
}
extern "C" {
void* malloc(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}

namespace vorlanta {
namespace {

enum class PatternKind { Typed, TwoCut, ThreeD };

QString PatternFileOf(PatternKind kind) {
    switch (kind) {
    case PatternKind::TwoCut:
        return QStringLiteral("/home/user/Library/Panel 790-2200 MHz.vlp");
    case PatternKind::ThreeD:
        return QStringLiteral("/home/user/Library/Panel 790-2200 MHz.vl3");
    case PatternKind::Typed:
        break;
    }
    return QString();
}

struct Setup {
    AppState state;
    SourceRecord source;
    GeneralDataRecord general = test::BenchLine();

    explicit Setup(PatternKind kind) : source(test::BenchSource(PatternFileOf(kind))) {
        state.Calculation.HideNearFieldResults = true;
        PatternMemory& pattern = state.CurrentPattern;
        PatternCut vertical{};
        PatternCut horizontal{};
        for (int i = 0; i <= 360; ++i) {
            horizontal[i] = 0.5f + 0.5f * std::cos(static_cast<float>(i) * 0.0174533f);
            vertical[i] = std::fabs(std::cos(static_cast<float>(i) * 0.0174533f));
        }
        pattern.ReplaceCuts(vertical, horizontal);
        Pattern3DRows rows(361);
        for (int phi = 0; phi <= 360; ++phi)
            for (int theta = 0; theta <= 180; ++theta)
                rows[phi].values[theta] =
                    std::fabs(std::sin(static_cast<float>(theta) * 0.0174533f)) * pattern.HrpTable()[phi];
        pattern.Replace3DTable(rows);
        pattern.SetPatternGain(15.0f);
        pattern.SetSource(source.Kolejnosc, source.VRPfile);
    }
};

void RunPointCalculation(benchmark::State& benchState, PatternKind kind) {
    Setup setup(kind);
    AppState& state = setup.state;
    PointCalculationContext context(state.Calculation, state.Limits, state.CurrentPattern, state.Totals, 0);
    PointRecord point;
    point.Systemname = setup.source.SystemName;
    const auto tab = static_cast<CalculationTab>(benchState.range(0));
    long allocations = 0;
    float distance = 1.0f;
    for (auto _ : benchState) {
        point.OdlPoziom = distance;
        distance = distance < 500.0f ? distance + 0.37f : 1.0f; // walk along the line as a run does
        const long before = allocationCount.load(std::memory_order_relaxed);
        const PointOutcome outcome =
            tab == CalculationTab::Sources
                ? ComputePointExposure(context, setup.source, setup.general, tab, false)
                : ComputePointExposure(context, setup.source, point, setup.general, tab, false);
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(point);
    }
    benchState.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    if (allocations != 0)
        benchState.SkipWithError("the point calculation allocated memory");
}

void BM_PointCalculationTyped(benchmark::State& s) {
    RunPointCalculation(s, PatternKind::Typed);
}
void BM_PointCalculationTwoCut(benchmark::State& s) {
    RunPointCalculation(s, PatternKind::TwoCut);
}
void BM_PointCalculation3D(benchmark::State& s) {
    RunPointCalculation(s, PatternKind::ThreeD);
}

// Argument: the tab (1 as in line and grid runs, 0 as in the main window's recalculation).
BENCHMARK(BM_PointCalculationTyped)->Arg(1)->Arg(0);
BENCHMARK(BM_PointCalculationTwoCut)->Arg(1)->Arg(0);
BENCHMARK(BM_PointCalculation3D)->Arg(1)->Arg(0);

} // namespace
} // namespace vorlanta
