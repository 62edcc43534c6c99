// The view's cost on the colouring scene with 4,096 tiles (see colouring_bench_scene.hpp):
// - one frame while two fingers pinch inside the tile view, with PinchZoom (its pinch and the
//   fade) and with it switched off; the difference is pinchZoomFun's share of a frame;
// - the zoom-out switch: encode, atomic write with fsync, decode and the whole-picture sprite;
//   the save file's write alone, flushed and not, shows how much of it the fsync takes.
#include <benchmark/benchmark.h>

#include <memory>

#include "catalogue/create_ui.hpp"
#include "colouring/manager.hpp"
#include "colouring_bench_scene.hpp"
#include "platform/core/camera.hpp"
#include "platform/services/files.hpp"
#include "platform/services/services.hpp"
#include "saving_picture.hpp"
#include "store/category.hpp"
#include "store/open_picture.hpp"
#include "store/picture_files.hpp"
#include "view/pinch_zoom.hpp"

namespace {

using platform::InputEvents;
using TouchKind = platform::InputEvents::TouchKind;

// Two fingers about the screen's middle, `gap` pixels apart.
InputEvents fingers(TouchKind kind, float gap) {
    InputEvents events;
    events.touches.push_back({kind, 1, {270 - gap / 2, 480}});
    events.touches.push_back({kind, 2, {270 + gap / 2, 480}});
    return events;
}

// The scene built, with picture 0 of category 1 open, so the zoom-out switch saves, and the kept
// menu the savers tell of a failed save (never started).
struct BuiltScene {
    BuiltScene() : world("tilepaint-view-bench"), engine(readyToBuild(world)) {
        openSavingPicture(*engine);
        engine->runFrame({}, kBenchFrame);
    }
    ~BuiltScene() { CreateUI::o = nullptr; }
    PinchZoom& zoom() const {
        return platform::Camera::main()->sceneObject().component<PinchZoom>();
    }

    BenchWorld world;
    std::unique_ptr<platform::Engine> engine;
};

void BM_ColouringFramePinchingNoRenderer(benchmark::State& state) {
    BuiltScene scene;
    if (!builtAsExpected()) {
        state.SkipWithError("the grid was not built as expected");
        return;
    }
    scene.zoom().setEnabled(state.range(0) == 1);
    scene.engine->runFrame(fingers(TouchKind::Down, 200), kBenchFrame);
    // The fingers breathe by two pixels: the size stays about 30, in the tile view.
    float gap = 200;
    for (auto _ : state) {
        gap = gap == 200 ? 202 : 200;
        scene.engine->runFrame(fingers(TouchKind::Move, gap), kBenchFrame);
    }
    state.counters["size"] = platform::Camera::main()->orthographicSize;
}
BENCHMARK(BM_ColouringFramePinchingNoRenderer)
    ->ArgName("zoom")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_ZoomOutSwitch(benchmark::State& state) {
    BuiltScene scene;
    PinchZoom& zoom = scene.zoom();
    zoom.zoomTo(60);  // the first switch into the tile view
    for (auto _ : state) {
        zoom.zoomTo(71);
        state.PauseTiming();
        if (zoom.showsNumbers()) {
            state.SkipWithError("the view did not change over");
            break;
        }
        zoom.zoomTo(60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ZoomOutSwitch)->Unit(benchmark::kMillisecond);

void BM_SaveFileWrite(benchmark::State& state) {
    BuiltScene scene;
    platform::Files& files = scene.world.services->files();
    const std::vector<std::uint8_t> png = Manager::o->picture().progressTexture().encodeToPng();
    const auto path = saveFilePath(files, categoryNumbered(1), 0);
    const auto durability =
        state.range(0) == 1 ? platform::Durability::Flushed : platform::Durability::Unflushed;
    for (auto _ : state) {
        files.writeAllBytes(path, png, durability);
    }
}
BENCHMARK(BM_SaveFileWrite)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
