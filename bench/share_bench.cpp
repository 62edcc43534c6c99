// The screenshot at the size of a large phone screen (1080 x 1920, headless): the whole capture
// from the drawn frame to the file written, and the PNG encoding on its own at both efforts.
#include <benchmark/benchmark.h>

#include <memory>

#include "colouring/game_ui.hpp"
#include "menu_opens_picture.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/png_codec.hpp"
#include "scenes/colouring_progress.hpp"
#include "share/share_screenshot.hpp"

namespace {

// The first picture opened from the menu.
struct ColouringBench : MenuOpensPicture {
    explicit ColouringBench(const char* name) : MenuOpensPicture(name) {
        for (int i = 0; i < 90; ++i) {
            frame();
        }
    }
};

// The frame in which the capture runs: the frame is drawn, then read back, encoded and written.
// Compare with BM_ColouringFrame/1 for the capture's own share.
void BM_TakeScreenShotToFile(benchmark::State& state) {
    ColouringBench bench("tilepaint-share-bench");
    ShareScreenShot& share = *GameUi::o->sceneObject().getComponent<ShareScreenShot>();
    for (auto _ : state) {
        share.TakeScreenShot();
        bench.frame();
        state.PauseTiming();
        share.clickOnBackButton();
        bench.frame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TakeScreenShotToFile)->Unit(benchmark::kMillisecond);

// A colouring frame with the progress widgets at rest (1) and without them (0): the bar, the
// rings, their counts and the component that follows the counters all gone.
void BM_ColouringFrame(benchmark::State& state) {
    ColouringBench bench("tilepaint-frame-bench");
    if (state.range(0) == 0) {
        auto view = GameUi::o->sceneObject().getComponent<ColouringProgress>();
        view->bar->sceneObject().setActive(false);
        view->doneBadge->setActive(false);
        for (const auto& ring : view->rings) {
            ring->sceneObject().parent()->setActive(false);
        }
        for (const auto& count : view->remaining) {
            count->sceneObject().setActive(false);
        }
        view->setEnabled(false);
    }
    for (int i = 0; i < 120; ++i) {
        bench.frame();  // the rings and the bar come to rest
    }
    for (auto _ : state) {
        bench.frame();
    }
}
BENCHMARK(BM_ColouringFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The capture's pixels (1080 x 1728 RGB) encoded: 0 = Compact, 1 = Fast.
void BM_EncodeScreenshotPng(benchmark::State& state) {
    ColouringBench bench("tilepaint-encode-bench");
    platform::PixelBuffer pixels = bench.renderer->lastFrame();
    pixels.height = 1728;
    pixels.bytes.resize(static_cast<std::size_t>(1080) * 1728 * 3);
    const auto effort =
        state.range(0) == 0 ? platform::PngEffort::Compact : platform::PngEffort::Fast;
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = platform::encodePng(pixels, effort).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["file KiB"] = static_cast<double>(bytes) / 1024;
}
BENCHMARK(BM_EncodeScreenshotPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
