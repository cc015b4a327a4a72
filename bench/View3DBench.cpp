#include <benchmark/benchmark.h>

#include <cmath>

#include "view3d/SceneQuads.h"

namespace vorlanta {
namespace {

// The scene of a 3D pattern: 65,341 quads (target: well under 0.3 s).
void BM_PatternSurfaceQuads(benchmark::State& state) {
    Pattern3DRows rows(361);
    for (auto& row : rows)
        for (int t = 0; t <= 180; ++t)
            row.values[static_cast<std::size_t>(t)] = static_cast<float>(std::sin(t * 3.14159265 / 180.0));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildPatternSurfaceQuads(rows));
}
BENCHMARK(BM_PatternSurfaceQuads)->Unit(benchmark::kMillisecond);

// The scene of a grid of 1001 x 1001 points and of the largest grid, both drawn as at most 250,000 quads.
void BM_GridSurfaceQuads(benchmark::State& state) {
    const double side = static_cast<double>(state.range(0)) - 1;
    GridResult grid = MakeGridResult(side, 1, 1.5f);
    for (int r = 0; r < grid.Extent(); ++r)
        for (int c = 0; c < grid.Extent(); ++c)
            grid.Ref(c, r) = static_cast<float>((c * 7 + r * 3) % 11);
    std::size_t quads = 0;
    for (auto _ : state) {
        const auto built = BuildGridSurfaceQuads(grid, 10.0);
        quads = built.size();
        benchmark::DoNotOptimize(built.data());
    }
    state.counters["quads"] = static_cast<double>(quads);
    state.counters["scene_MB"] = static_cast<double>(quads * sizeof(SceneQuad)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_GridSurfaceQuads)->Arg(1001)->Arg(2001)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorlanta
