// The colouring order's cost: one frame of swipe colouring on the colouring scene with 4,096
// tiles (see colouring_bench_scene.hpp), in which the finger moves onto the next uncoloured tile
// of the selected colour and colours it, with the order kept (1) and without (0). And the
// export: the replay of a 64 x 64 picture whose 4,096 tiles were all recorded, as a GIF.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "colouring/game_ui.hpp"
#include "colouring/tile.hpp"
#include "colouring_bench_scene.hpp"
#include "platform/core/camera.hpp"
#include "share/replay_gif.hpp"
#include "store/open_picture.hpp"
#include "view/way_back.hpp"

namespace {

using platform::InputEvents;
using TouchKind = platform::InputEvents::TouchKind;

InputEvents finger(TouchKind kind, platform::Vec2 at) {
    InputEvents events;
    events.touches.push_back({kind, 1, at});
    return events;
}

platform::Vec2 screenOf(const Tile& tile) {
    const platform::Vec3 screen = platform::Camera::main()->worldToScreen(
        {static_cast<float>(tile.x), static_cast<float>(tile.y), 0});
    return {screen.x, screen.y};
}

// Every tile uncoloured again, the order emptied and colour 1 selected, so the colouring can go
// round once more.
void uncolourAll(GameUi& ui, OpenPicture& open) {
    for (const platform::Ref<Tile>& tile : ui.tiles) {
        tile->isColored = false;
    }
    std::fill(ui.tilesFilledOfEachColor.begin(), ui.tilesFilledOfEachColor.end(), 0);
    ui.numOfColorsCompletelyFilled = 0;
    if (open.orderWhole()) {
        open.startOrder();
    }
    // Auto-advance moved on when the colour's last tile was coloured.
    ui.Select(1);
}

void BM_SwipeColouringFrameNoRenderer(benchmark::State& state) {
    BenchWorld world("tilepaint-replay-bench");
    const std::unique_ptr<platform::Engine> engine = readyToBuild(world);
    engine->runFrame({}, kBenchFrame);
    if (!builtAsExpected()) {
        state.SkipWithError("the grid was not built as expected");
        return;
    }
    if (state.range(0) == 0) {
        openPictureOf(*engine).loseOrder();
    }
    // The whole picture in view, so every tile is under the screen.
    platform::Camera::main()->sceneObject().component<WayBack>().ShowWholePicture();
    for (int i = 0; i < 120; ++i) {
        engine->runFrame({}, kBenchFrame);
    }
    GameUi& ui = *GameUi::o;
    ui.Select(1);
    std::vector<Tile*> ofColourOne;
    for (const platform::Ref<Tile>& tile : ui.tiles) {
        if (tile->colorNumber == 1) {
            ofColourOne.push_back(tile.get());
        }
    }
    engine->runFrame(finger(TouchKind::Down, screenOf(*ofColourOne.front())), kBenchFrame);
    ui.coloringType = ColoringType::swipe;
    auto colouredNow = [&] {
        return std::count_if(ofColourOne.begin(), ofColourOne.end(),
                             [](const Tile* tile) { return tile->isColored; });
    };
    std::size_t next = 0;
    long coloured = 0;
    for (auto _ : state) {
        if (next == ofColourOne.size()) {
            state.PauseTiming();
            coloured += colouredNow();
            uncolourAll(ui, openPictureOf(*engine));
            next = 0;
            state.ResumeTiming();
        }
        engine->runFrame(finger(TouchKind::Move, screenOf(*ofColourOne[next++])), kBenchFrame);
    }
    coloured += colouredNow();
    // One tile a frame when every move lands on its tile.
    state.counters["tilesPerFrame"] =
        static_cast<double>(coloured) / static_cast<double>(state.iterations());
    state.counters["swipe"] = ui.coloringType == ColoringType::swipe ? 1 : 0;
}
BENCHMARK(BM_SwipeColouringFrameNoRenderer)
    ->ArgName("order")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_ExportReplayGif(benchmark::State& state) {
    const BenchWorld world("tilepaint-export-bench");
    const BenchPicture& picture = world.picture;
    const platform::Texture& finished = *picture.coloured->texture();
    std::vector<TileAt> order;
    for (int x = 0; x < kBenchSide; ++x) {
        for (int y = 0; y < kBenchSide; ++y) {
            order.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
        }
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = encodeReplayGif(*picture.progress, finished, order,
                                replayGifScale(kBenchSide, kBenchSide))
                    .size();
    }
    state.counters["KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_ExportReplayGif)->Unit(benchmark::kMillisecond);

}  // namespace
