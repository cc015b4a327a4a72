// One point calculation, as the line and grid runs make it millions of times: typed factors, a two-cut
// pattern and a three-dimensional pattern. Each benchmark also counts heap allocations made inside the
// call (the target is none) and fails when there are any.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstddef>

#include "app/AppState.h"
#include "calc/PointCalculation.h"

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

struct Setup {
    AppState state;
    SourceRecord source;
    GeneralDataRecord general;

    explicit Setup(PatternKind kind) {
        state.HideNearFieldResults = true;
        source.SystemName = QStringLiteral("Bench source");
        source.TypeSystem = QStringLiteral("TV PAL");
        source.Pnad = 1000.0f;
        source.Fnad = 600.0f;
        source.TluJed = 2.1f;
        source.DlugFid = 60.0f;
        source.TluDod = 0.5f;
        source.ZyskMax = 10.0f;
        source.Vteta = 0.9f;
        source.Hfi = -1.5f;
        source.hant = 40.0f;
        source.MaxSizeAntenna = 2.0f;
        source.OdlX = 12.0f;
        source.OdlY = -30.0f;
        source.Azymut = 75.0f;
        source.Downtilt = 4.0f;
        source.Kolejnosc = 1;
        general.PointHeight = 1.5f;
        general.Pkt1X = 0.0f;
        general.Pkt1Y = 0.0f;
        general.Pkt2X = 1.0f;
        general.Pkt2Y = 0.6f;

        PatternMemory& pattern = state.CurrentPattern;
        for (int i = 0; i <= 360; ++i) {
            pattern.HrpTable[i] = 0.5f + 0.5f * std::cos(static_cast<float>(i) * 0.0174533f);
            pattern.VrpTable[i] = std::fabs(std::cos(static_cast<float>(i) * 0.0174533f));
        }
        for (int phi = 0; phi <= 360; ++phi)
            for (int theta = 0; theta <= 180; ++theta)
                pattern.Pattern3DTable[phi].values[theta] =
                    std::fabs(std::sin(static_cast<float>(theta) * 0.0174533f)) * pattern.HrpTable[phi];
        pattern.PatternGain = 15.0f;
        if (kind == PatternKind::TwoCut)
            source.VRPfile = QStringLiteral("/home/user/Library/Panel 790-2200 MHz.vlp");
        else if (kind == PatternKind::ThreeD)
            source.VRPfile = QStringLiteral("/home/user/Library/Panel 790-2200 MHz.vl3");
        pattern.SetSource(source.Kolejnosc, source.VRPfile);
    }
};

void RunPointCalculation(benchmark::State& benchState, PatternKind kind) {
    Setup setup(kind);
    PointCalculationContext context{setup.state, 0};
    PointRecord point;
    point.Systemname = setup.source.SystemName;
    const int tab = static_cast<int>(benchState.range(0));
    long allocations = 0;
    float distance = 1.0f;
    for (auto _ : benchState) {
        point.OdlPoziom = distance;
        distance = distance < 500.0f ? distance + 0.37f : 1.0f; // walk along the line as a run does
        const long before = allocationCount.load(std::memory_order_relaxed);
        const PointOutcome outcome =
            tab == 0 ? ComputePointExposure(context, setup.source, setup.general, tab, false)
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
