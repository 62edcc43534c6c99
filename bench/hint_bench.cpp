// The hint's search on the colouring scene with 4,096 tiles (see colouring_bench_scene.hpp): the
// nearest uncoloured tile of one colour to a point, which reads every tile once.
#include <benchmark/benchmark.h>

#include <memory>

#include "colouring/game_ui.hpp"
#include "colouring/nearest_tile.hpp"
#include "colouring_bench_scene.hpp"

namespace {

void BM_HintSearch(benchmark::State& state) {
    BenchWorld world("tilepaint-hint-bench");
    std::unique_ptr<platform::Engine> engine = readyToBuild(world);
    engine->runFrame({}, kBenchFrame);
    if (!builtAsExpected()) {
        state.SkipWithError("the grid was not built as expected");
        return;
    }
    const GameUi& ui = *GameUi::o;
    const platform::Vec3 corner{0, 0, 0};
    for (auto _ : state) {
        const Tile* found = nearestUncolouredTile(ui.tiles, kBenchColours, corner);
        benchmark::DoNotOptimize(found);
    }
    state.counters["tiles"] = static_cast<double>(ui.tiles.size());
}
BENCHMARK(BM_HintSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
