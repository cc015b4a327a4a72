// One point calculation, as the line and grid runs make it millions of times: typed factors, a two-cut
// pattern and a three-dimensional pattern. Each benchmark also counts heap allocations made inside the
// call (the target is none) and fails when there are any. Beside each, in the same run, a bare loop of the
// same arithmetic at the same points (the source's own terms worked out once, nothing but what a point
// needs), which checks that it gives the calculation's values to the bit; the selected-source benchmarks
// report the calculation's time over the bare loop's as "ratio".

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "calc/PatternInterpolation.h"
#include "calc/PointCalculation.h"
#include "program/AppState.h"
#include "support/WorkedExample.h"

// Counting allocator: every malloc of the process (operator new and Qt's containers included) passes
// through here on its way to the C library's own.
extern "C" {
// glibc keeps its own allocator under these names as well. The replacements below must call them,
// because a call to malloc from inside malloc would recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
}
namespace {
// Atomic because other threads of the process may allocate at the same moment. Its constant
// initial value is in place before dynamic initialisation runs, so a malloc made by an early
// static constructor already finds a usable counter.
std::atomic<long> allocationCount{0};
}
extern "C" {
// Relaxed order is enough, since only the number matters and no other data is published through
// it. free is not replaced: the blocks come from the C library's allocator, so its own free can
// take them back.
void* malloc(std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
// Counts the call itself, so a realloc that grows a block in place still adds one.
void* realloc(void* pointer, std::size_t size) {
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}
}

namespace vorlanta {
namespace {

// Decides the pattern file name in the source record, the branch BareLoop::Compute takes and which
// fields SameFields compares, so a new kind has to be handled in all three.
enum class PatternKind { Typed, TwoCut, ThreeD };

// The name only goes into the source record and the pattern memory; Setup fills the tables by
// formula instead of loading a file from this path.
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

// Owns the state, source and line that both calculations work on. BareLoop keeps a reference to
// the pattern in it, so a Setup must outlive the BareLoop made from it.
struct Setup {
    AppState state;
    SourceRecord source;
    GeneralDataRecord general = test::BenchLine();

    explicit Setup(PatternKind kind) : source(test::BenchSource(PatternFileOf(kind))) {
        // The bare loop has no such switch: it zeroes the field and density within the validity
        // radius unconditionally, so the comparison is made with this setting on.
        state.Calculation.HideNearFieldResults = true;
        PatternMemory& pattern = state.CurrentPattern;
        PatternCut vertical{};
        PatternCut horizontal{};
        // One entry per degree with both ends included, so a cut needs 361 entries. The horizontal
        // cut falls from 1 at 0 degrees through about 0.5 at 90 to about 0 at 180; the vertical
        // one is about 0 at 90 and about 1 again at 180.
        for (int i = 0; i <= 360; ++i) {
            horizontal[i] = 0.5f + 0.5f * std::cos(static_cast<float>(i) * 0.0174533f);
            vertical[i] = std::fabs(std::cos(static_cast<float>(i) * 0.0174533f));
        }
        // Has to come before the three-dimensional rows are filled, because they are scaled by the
        // horizontal table read back from the pattern memory.
        pattern.ReplaceCuts(vertical, horizontal);
        // Each row is the horizontal value at phi times the absolute sine of theta, giving 361 x
        // 181 = 65,341 points. At theta 90 a row has its full horizontal value, about 0.5 for phi
        // 90; at theta 0 it is 0.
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

// The per-point arithmetic of a line or grid run (the selected-source tab) written out plainly, the
// source's terms taken from one calculation made beforehand.
class BareLoop {
public:
    BareLoop(Setup& setup, PatternKind kind, bool hrpAttenuation)
        : kind_(kind), hrpAttenuation_(hrpAttenuation), pattern_(setup.state.CurrentPattern) {
        AppState& state = setup.state;
        PointCalculationContext context(state.Calculation, state.Limits, state.CurrentPattern, state.Totals,
                                        0);
        PointFields point;
        // Only the validity radius and the two density levels are taken from this outcome. They
        // are used for every later point, so they must depend on the source and not on where this
        // default point lies.
        const PointOutcome outcome = ComputePointExposure(context, setup.source, point, setup.general,
                                                          CalculationTab::SelectedSource, false);
        const SourceRecord& s = setup.source;
        const GeneralDataRecord& g = setup.general;
        pi_ = state.Calculation.PiValue;
        x1_ = g.Pkt1X;
        y1_ = g.Pkt1Y;
        // Widened to double before subtracting, because the results are compared to the bit and an
        // earlier rounding could change the last one.
        lineDx_ = static_cast<double>(g.Pkt2X) - g.Pkt1X;
        lineDy_ = static_cast<double>(g.Pkt2Y) - g.Pkt1Y;
        // Compute divides by this length, so the two ends of the line must differ.
        lineLength_ = std::sqrt(lineDx_ * lineDx_ + lineDy_ * lineDy_);
        sourceX_ = s.OdlX;
        sourceY_ = s.OdlY;
        heightDifference_ = static_cast<double>(s.hant) - s.hodb;
        azymut_ = s.Azymut;
        downtilt_ = s.Downtilt;
        // An ERP_TV of 164 gives 10; with a pattern factor of 1, the field at a distance of 10 is
        // then 7.04 * 1 * 10 / 10 = 7.04.
        k_ = std::sqrt(static_cast<double>(s.ERP_TV) / 1.64);
        // Hfi is in decibels: a Vteta of 0.5 with an Hfi of -20 gives 0.5 * 0.1 = 0.05. The other
        // two kinds replace this factor point by point.
        typedFactor_ = s.Vteta * std::pow(10.0, s.Hfi / 20.0);
        validityRadius_ = outcome.result.ValidityRadius;
        fields_ = ComplianceDistanceFields(s.Fnad, false);
        // Lowest compliance distance reported, never above the distance for a factor of 1. With k_
        // 10 and a field level of 7.04 that distance is 10, so a validity radius of 3 gives a
        // floor of 3, and a direction with factor 0.1 reports 3 instead of 1.
        floorPublic_ = std::min(validityRadius_, 7.04 * k_ / fields_.publicField);
        floorOccupational_ = std::min(validityRadius_, 7.04 * k_ / fields_.occupationalField);
        publicDensity_ = outcome.result.PublicDensityLevel;
        occupationalDensity_ = outcome.result.OccupationalDensityLevel;
    }

    // Reads OdlPoziom, which the caller must set, and writes the other fields. Several results are
    // rounded to float on storing and then read back by later steps (KierObl, alfa, Odleglosc, FF,
    // FM_E); keeping the double values instead would change the last bits and fail the comparison.
    void Compute(PointFields& p) const {
        const double along = p.OdlPoziom;
        const double dx = (x1_ + lineDx_ * along / lineLength_) - sourceX_;
        const double dy = (y1_ + lineDy_ * along / lineLength_) - sourceY_;
        double azimuth;
        // Angle from the y axis towards x, rounded to hundredths of a degree. atan covers only
        // half a turn, so a negative dy needs 180 added or taken away: (1, 1) gives 45, (1, -1)
        // gives -45 + 180 = 135 and (-1, -1) gives 45 - 180 = -135. A zero dy is handled apart to
        // avoid the division.
        if (dy > 0.0)
            azimuth = std::nearbyint(std::atan(dx / dy) * 180.0 / pi_ * 100.0) / 100.0;
        else if (dy < 0.0)
            azimuth = std::nearbyint(std::atan(dx / dy) * 180.0 / pi_ * 100.0) / 100.0 +
                      (dx > 0.0 ? 180.0 : -180.0);
        else
            azimuth = dx > 0.0 ? 90.0 : -90.0;
        p.KierObl = static_cast<float>(azimuth);
        const double horizontal = std::sqrt(dx * dx + dy * dy);
        // Positive when the source is higher than the point: 10 up and 10 away gives 45 degrees. A
        // point straight below or above has no horizontal distance to divide by and gets 90 or
        // -90.
        const double depression = horizontal != 0.0 ? std::atan(heightDifference_ / horizontal) * 180.0 / pi_
                                                    : (heightDifference_ > 0.0 ? 90.0 : -90.0);
        p.alfa = static_cast<float>(depression);
        p.Odleglosc =
            static_cast<float>(std::sqrt(horizontal * horizontal + heightDifference_ * heightDifference_));

        double factor = typedFactor_;
        if (kind_ != PatternKind::Typed) {
            // Direction relative to the source's azimuth, brought into one turn. A KierObl of -170
            // and an azimuth of 350 give -520, which fmod makes -160 and the next step 200.
            double phi = static_cast<double>(p.KierObl) - azymut_;
            phi = phi >= 360.0 || phi <= -360.0 ? std::fmod(phi, 360.0) : phi;
            phi = phi < 0.0 ? phi + 360.0 : phi;
            float phiAngle = static_cast<float>(phi);
            if (kind_ == PatternKind::TwoCut) {
                float vrpAngle = static_cast<float>(p.alfa - downtilt_);
                const float h = InterpolateHrp(pattern_, phiAngle);
                p.Vteta = InterpolateVrp(pattern_, vrpAngle);
                // Only reported, never used for the factor. The logarithm of zero is minus
                // infinity, so a zero horizontal value is written as -100 dB; 0.5 gives about
                // -6.02.
                if (hrpAttenuation_)
                    p.Hfi = static_cast<float>(h > 0.0f ? 20.0 * std::log10(static_cast<double>(h)) : -100.0);
                factor = static_cast<double>(p.Vteta) * h;
            } else {
                // The three-dimensional table counts theta from 0 to 180, so the horizon is 90: an
                // alfa of 10 with a downtilt of 4 gives 96 here, where the vertical cut above is
                // read at 6.
                float thetaAngle = static_cast<float>(90.0 + p.alfa - downtilt_);
                factor = InterpolatePattern3D(pattern_, phiAngle, thetaAngle);
            }
        }
        p.FF = static_cast<float>(factor);

        const double distance = p.Odleglosc;
        p.FM_E = static_cast<float>(distance != 0.0 ? 7.04 * p.FF * k_ / distance : 0.0);
        double density = 1000.0 * (static_cast<double>(p.FM_E) * p.FM_E) / 377.0;
        // The radius itself counts as inside. Clearing density here also makes both thermal shares
        // below zero, while the compliance distances are left as they are.
        if (distance <= validityRadius_) {
            density = 0.0;
            p.FM_E = 0.0f;
        }
        p.FM_S = static_cast<float>(density);
        const double directional = 7.04 * p.FF * k_;
        p.E_7V =
            std::max(static_cast<float>(directional / fields_.publicField), static_cast<float>(floorPublic_));
        p.S_01W = std::max(static_cast<float>(directional / fields_.occupationalField),
                           static_cast<float>(floorOccupational_));
        p.ThermalPub = static_cast<float>(density * 0.1 / publicDensity_);
        p.ThermalOcc = static_cast<float>(density * 0.1 / occupationalDensity_);
    }

private:
    PatternKind kind_;
    bool hrpAttenuation_;
    // A reference, not a copy, so both calculations interpolate in the same tables.
    const PatternMemory& pattern_;
    double pi_, x1_, y1_, lineDx_, lineDy_, lineLength_, sourceX_, sourceY_, heightDifference_, azymut_,
        downtilt_;
    double k_, typedFactor_, validityRadius_, floorPublic_, floorOccupational_, publicDensity_,
        occupationalDensity_;
    ComplianceFieldValues fields_{0, 0};
};

// The fields the bare loop computes, compared bit for bit.
bool SameFields(const PointFields& a, const PointFields& b, PatternKind kind) {
    const float PointFields::*fields[] = {
        &PointFields::KierObl,    &PointFields::alfa,      &PointFields::Odleglosc, &PointFields::FF,
        &PointFields::FM_E,       &PointFields::FM_S,      &PointFields::E_7V,      &PointFields::S_01W,
        &PointFields::ThermalPub, &PointFields::ThermalOcc};
    // Compares bytes because == would take 0 and -0 as equal and would reject two identical NaN
    // values.
    for (const auto field : fields)
        if (std::memcmp(&(a.*field), &(b.*field), sizeof(float)) != 0)
            return false;
    // The bare loop writes Vteta and Hfi for two-cut patterns only. When the attenuation is not
    // read it leaves Hfi untouched, so both points must start out with equal values.
    return kind != PatternKind::TwoCut || (std::memcmp(&a.Vteta, &b.Vteta, sizeof(float)) == 0 &&
                                           std::memcmp(&a.Hfi, &b.Hfi, sizeof(float)) == 0);
}

// One pass from 1 to just past 500 takes about 1,350 points before it starts over.
float NextDistance(float distance) {
    return distance < 500.0f ? distance + 0.37f : 1.0f; // walk along the line as a run does
}

// The calculation's time per point over the bare loop's on the selected-source tab, timed in alternating
// rounds of the same walk along the line (the fastest round of each counts, which keeps the ratio steady
// on a busy machine); aborts when the bare loop does not give the calculation's values.
double RatioToBareLoop(PatternKind kind, bool hrpAttenuation) {
    Setup setup(kind);
    const BareLoop bare(setup, kind, hrpAttenuation);
    PointCalculationContext context(setup.state.Calculation, setup.state.Limits, setup.state.CurrentPattern,
                                    setup.state.Totals, 0);
    // Must equal the flag given to the bare loop, or the two would disagree on Hfi.
    context.hrpAttenuationRead = hrpAttenuation;
    PointFields expected;
    PointFields actual;
    float distance = 1.0f;
    // Checked before anything is timed, as a ratio between different results would mean nothing;
    // 5,000 points go over the line more than three times.
    for (int i = 0; i < 5000; ++i, distance = NextDistance(distance)) {
        expected.OdlPoziom = actual.OdlPoziom = distance;
        ComputePointExposure(context, setup.source, expected, setup.general, CalculationTab::SelectedSource,
                             false);
        bare.Compute(actual);
        if (!SameFields(expected, actual, kind)) {
            std::fprintf(stderr, "the bare loop differs from the calculation at %g m\n", distance);
            std::abort();
        }
    }
    constexpr int kRounds = 30;
    constexpr int kPoints = 50000;
    double fastestCalculation = 1e30;
    double fastestBare = 1e30;
    PointFields point;
    for (int round = 0; round < kRounds; ++round) {
        // Both halves of a round restart at 1, so they visit exactly the same distances.
        distance = 1.0f;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPoints; ++i) {
            point.OdlPoziom = distance;
            distance = NextDistance(distance);
            const PointOutcome outcome = ComputePointExposure(context, setup.source, point, setup.general,
                                                              CalculationTab::SelectedSource, false);
            // Without this the compiler could drop work whose result nobody reads, above all in
            // the bare loop, whose body it can see.
            benchmark::DoNotOptimize(outcome);
            benchmark::DoNotOptimize(point);
        }
        fastestCalculation =
            std::min(fastestCalculation,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        distance = 1.0f;
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPoints; ++i) {
            point.OdlPoziom = distance;
            distance = NextDistance(distance);
            bare.Compute(point);
            benchmark::DoNotOptimize(point);
        }
        fastestBare = std::min(
            fastestBare, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return fastestCalculation / fastestBare;
}

void RunPointCalculation(benchmark::State& benchState, PatternKind kind) {
    Setup setup(kind);
    AppState& state = setup.state;
    PointCalculationContext context(state.Calculation, state.Limits, state.CurrentPattern, state.Totals, 0);
    PointRecord point;
    point.Systemname = setup.source.SystemName;
    const auto tab = static_cast<CalculationTab>(benchState.range(0));
    context.hrpAttenuationRead = benchState.range(1) != 0;
    long allocations = 0;
    float distance = 1.0f;
    for (auto _ : benchState) {
        point.OdlPoziom = distance;
        distance = NextDistance(distance);
        // The counter covers the whole process, so it is read right before and after the call to
        // leave the benchmark's own allocations out.
        const long before = allocationCount.load(std::memory_order_relaxed);
        const PointOutcome outcome =
            tab == CalculationTab::Sources
                ? ComputePointExposure(context, setup.source, setup.general, tab, false)
                : ComputePointExposure(context, setup.source, point, setup.general, tab, false);
        allocations += allocationCount.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(outcome);
        benchmark::DoNotOptimize(point);
    }
    // kAvgIterations divides the sum by the iteration count, so the report shows allocations per
    // call.
    benchState.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // The bare loop reproduces the selected-source tab only. It runs after the measured loop, so
    // neither its time nor its allocations enter the figures above.
    if (tab == CalculationTab::SelectedSource)
        benchState.counters["ratio"] = RatioToBareLoop(kind, context.hrpAttenuationRead);
    // Tests the total, not the average, so a single allocation among millions of calls still fails
    // the benchmark.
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

// Arguments: the tab (1 as in line and grid runs, 0 as in the main window's recalculation), and whether a
// two-cut pattern's horizontal attenuation is read (1 as in a line run, 0 as in a grid run).
BENCHMARK(BM_PointCalculationTyped)->Args({1, 1})->Args({0, 1});
// The additional pair {1, 0} is for two-cut patterns, the one kind for which the bare loop looks
// at the attenuation flag.
BENCHMARK(BM_PointCalculationTwoCut)->Args({1, 1})->Args({1, 0})->Args({0, 1});
BENCHMARK(BM_PointCalculation3D)->Args({1, 1})->Args({0, 1});

} // namespace
} // namespace vorlanta
