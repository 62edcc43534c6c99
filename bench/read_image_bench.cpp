// The colouring scene's grid build for a 64 x 64 picture in which every pixel is a tile, with a
// palette of 30 colours, and the heap memory one tile costs.
//
// Memory is measured with glibc's mallinfo2 and the engine's block pool: the bytes in use after
// the build frame minus those before it, divided by the number of tiles. That counts everything the
// build allocates for a tile: its three objects (tile, number label, border tile) with their
// components, their slots in the engine's object table, their places in the three parents' child
// lists and in GameUi.tiles, the allocator's own overhead per block and the slack of grown lists.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "colouring/game_ui.hpp"
#include "colouring_bench_scene.hpp"
#include "menu_opens_picture.hpp"
#include "platform/core/block_pool.hpp"
#include "platform/core/engine.hpp"

namespace {

// The build may cost at most this many times its bare work, timed in the same iterations.
constexpr double kBuildToBareBound = 3;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The heap's bytes in use, with the block pool's chunks counted by the blocks in use in them:
// freed objects of an earlier build are reused there without the heap seeing it.
std::size_t bytesInUse() {
    const platform::BlockPoolUse pool = platform::blockPoolUse();
    return mallinfo2().uordblks - pool.chunkBytes + pool.blockBytes;
}

void requireBuilt(benchmark::State& state) {
    if (!builtAsExpected()) {
        state.SkipWithError("the grid was not built as expected");
    }
}

// The bare work of a build: three small blocks a tile (its tile, border and number) and each
// pixel's colour held against 16 palette entries.
double bareBuildSeconds() {
    const Clock::time_point start = Clock::now();
    std::vector<std::unique_ptr<std::array<std::uint8_t, 64>>> blocks;
    blocks.reserve(3 * kBenchSide * kBenchSide);
    for (int i = 0; i < 3 * kBenchSide * kBenchSide; ++i) {
        blocks.push_back(std::make_unique<std::array<std::uint8_t, 64>>());
    }
    float nearest = 0;
    for (int p = 0; p < kBenchSide * kBenchSide; ++p) {
        const platform::Color pixel = benchPaletteColour(p % kBenchColours);
        for (int c = 0; c < 16; ++c) {
            const platform::Color entry = benchPaletteColour(c);
            nearest += std::fabs(pixel.r - entry.r) + std::fabs(pixel.g - entry.g) +
                       std::fabs(pixel.b - entry.b);
        }
    }
    benchmark::DoNotOptimize(nearest);
    benchmark::DoNotOptimize(blocks.data());
    blocks.clear();
    return secondsSince(start);
}

void BM_ReadImageBuild64x64(benchmark::State& state) {
    BenchWorld world("tilepaint-read-image-bench");
    double bytesPerTile = 0;
    double buildSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            std::unique_ptr<platform::Engine> engine = readyToBuild(world);
            const std::size_t heapBefore = bytesInUse();
            state.ResumeTiming();
            const Clock::time_point start = Clock::now();
            engine->runFrame({}, kBenchFrame);
            buildSeconds += secondsSince(start);
            state.PauseTiming();
            const std::size_t heapAfter = bytesInUse();
            requireBuilt(state);
            bytesPerTile = static_cast<double>(heapAfter - heapBefore) / (kBenchSide * kBenchSide);
        }
        bareSeconds += bareBuildSeconds();
        state.ResumeTiming();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["tiles"] = kBenchSide * kBenchSide;
    state.counters["bytes_per_tile"] = bytesPerTile;
    state.counters["bare_ms"] = bareSeconds * 1000 / iterations;
    state.counters["ratio"] = buildSeconds / bareSeconds;
    state.counters["bound"] = kBuildToBareBound;
    state.counters["met"] = buildSeconds <= kBuildToBareBound * bareSeconds ? 1 : 0;
}
BENCHMARK(BM_ReadImageBuild64x64)->Unit(benchmark::kMillisecond);

// Opening the first picture of the catalogue from the menu, drawn offscreen at 1080 x 1920:
// the frames from the one in which the menu calls PlayLevel to the end of the first one that
// draws the tiles, each on its own counter with its draw apart from the rest of it (in the last
// frame, mostly the build), against the 64 x 64 grid build above timed in the same iterations.
// An opening may cost at most three times that build. Timed by hand: the menu's set-up and the
// build around the opening are no part of it.
constexpr double kOpeningToBuildBound = 3;

// One frame of the opening: the whole of it and its draw passes.
struct OpeningFrame {
    double seconds = 0;
    double drawSeconds = 0;
};

void BM_OpenPicture(benchmark::State& state) {
    BenchWorld world("tilepaint-open-bench-build");
    double openingSeconds = 0;
    double buildSeconds = 0;
    std::vector<OpeningFrame> frameSums;
    for (auto _ : state) {
        double opening = 0;
        {
            MenuOpensPicture bench("tilepaint-open-bench");
            platform::Engine& engine = bench.engine;
            // Frames until the one that builds the grid (and draws it), each timed; the
            // opening starts with the menu frame that calls PlayLevel, the first after which
            // the menu shows its loading card or the colouring scene has taken over.
            std::vector<OpeningFrame> frames;
            bool launched = false;
            while (GameUi::o == nullptr || GameUi::o->tiles.empty()) {
                if (!launched) {
                    frames.clear();
                }
                const Clock::time_point start = Clock::now();
                bench.timedFrame(kBenchFrame);
                frames.push_back({secondsSince(start), bench.drawSeconds});
                launched = launched || engine.activeSceneIndex() != kMenuSceneIndex ||
                           CreateUI::o->loading_screen->activeSelf();
            }
            frameSums.resize(std::max(frameSums.size(), frames.size()));
            for (std::size_t i = 0; i < frames.size(); ++i) {
                opening += frames[i].seconds;
                frameSums[i].seconds += frames[i].seconds;
                frameSums[i].drawSeconds += frames[i].drawSeconds;
            }
        }
        {
            std::unique_ptr<platform::Engine> engine = readyToBuild(world);
            const Clock::time_point start = Clock::now();
            engine->runFrame({}, kBenchFrame);
            buildSeconds += secondsSince(start);
        }
        openingSeconds += opening;
        state.SetIterationTime(opening);
    }
    const auto iterations = static_cast<double>(state.iterations());
    for (std::size_t i = 0; i < frameSums.size(); ++i) {
        const std::string frame = "frame" + std::to_string(i);
        const OpeningFrame& sum = frameSums[i];
        state.counters[frame + "_ms"] = sum.seconds * 1000 / iterations;
        state.counters[frame + "_draw_ms"] = sum.drawSeconds * 1000 / iterations;
        state.counters[frame + "_rest_ms"] = (sum.seconds - sum.drawSeconds) * 1000 / iterations;
    }
    state.counters["opening_ms"] = openingSeconds * 1000 / iterations;
    state.counters["build64_ms"] = buildSeconds * 1000 / iterations;
    state.counters["ratio"] = openingSeconds / buildSeconds;
    state.counters["bound"] = kOpeningToBuildBound;
    state.counters["met"] = openingSeconds <= kOpeningToBuildBound * buildSeconds ? 1 : 0;
}
BENCHMARK(BM_OpenPicture)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
