// The colouring scene's grid build for a 64 x 64 picture in which every pixel is a tile, with a
// palette of 30 colours, and the heap memory one tile costs.
//
// Memory is measured with glibc's mallinfo2: the bytes in use after the build frame minus those
// before it, divided by the number of tiles. That counts everything the build allocates for a
// tile: its three objects (tile, number label, border tile) with their components, their slots
// in the engine's object table, their places in the three parents' child lists and in
// GameUi.tiles, the allocator's own overhead per block and the slack of grown lists.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>

#include "colouring_bench_scene.hpp"

namespace {

void requireBuilt(benchmark::State& state) {
    if (!builtAsExpected()) {
        state.SkipWithError("the grid was not built as expected");
    }
}

void BM_ReadImageBuild64x64(benchmark::State& state) {
    BenchWorld world("tilepaint-read-image-bench");
    double bytesPerTile = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::unique_ptr<platform::Engine> engine = readyToBuild(world);
            const std::size_t heapBefore = mallinfo2().uordblks;
            state.ResumeTiming();
            engine->runFrame({}, kBenchFrame);
            state.PauseTiming();
            const std::size_t heapAfter = mallinfo2().uordblks;
            requireBuilt(state);
            bytesPerTile = static_cast<double>(heapAfter - heapBefore) / (kBenchSide * kBenchSide);
        }
        state.ResumeTiming();
    }
    state.counters["tiles"] = kBenchSide * kBenchSide;
    state.counters["bytes_per_tile"] = bytesPerTile;
}
BENCHMARK(BM_ReadImageBuild64x64)->Unit(benchmark::kMillisecond);

}  // namespace
