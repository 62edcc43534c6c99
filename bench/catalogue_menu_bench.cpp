// The game's own menu at 1080 x 1920, drawn headless with SDL's software renderer: category 1
// with all three batches loaded, so its scroll view holds 300 picture buttons.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_services.hpp"
#include "catalogue/create_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/menu_scene.hpp"

namespace {

constexpr double kFrame = 1.0 / 60;

struct CatalogueMenuBench : BenchEngine {
    CatalogueMenuBench() : BenchEngine("tilepaint-catalogue-menu-bench") {
        engine.setScreenSize(1080, 1920);
        renderer = platform::FrameRenderer::offscreen(engine, TILEPAINT_ASSETS);
        platform::installUiPointer(engine);
        CreateUI::o = nullptr;  // a new run: its menu starts afresh
        CreateUI::a = 0;
        engine.setBuildList({setUpMenuScene, setUpColouringScene});
        engine.loadScene(kMenuSceneIndex);
        frames(40);  // the first batch
        content = CreateUI::o->contentOf(1);
        top = content->position();
        // Scrolled past each batch's threshold as a player would, then back to the top.
        for (const float y : {3501.0f, 8001.0f}) {
            content->setPosition({top.x, y, top.z});
            frames(40);
        }
        content->setPosition(top);
        frames(2);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.runFrame({}, kFrame);
        }
    }
    std::unique_ptr<platform::FrameRenderer> renderer;
    platform::ObjectRef content;
    platform::Vec3 top;
};

void requireWholeCategory(benchmark::State& state, const CatalogueMenuBench& bench) {
    if (bench.content->childCount() != 300) {
        state.SkipWithError("category 1 did not load all 300 pictures");
    }
}

void BM_CatalogueMenuFrame(benchmark::State& state) {
    CatalogueMenuBench bench;
    requireWholeCategory(state, bench);
    for (auto _ : state) {
        bench.engine.runFrame({}, kFrame);
    }
    state.counters["draw calls"] = static_cast<double>(bench.renderer->drawCalls());
}
BENCHMARK(BM_CatalogueMenuFrame)->Unit(benchmark::kMillisecond);

// The content moves every frame, down the whole grid and back up.
void BM_CatalogueMenuScrollingFrame(benchmark::State& state) {
    CatalogueMenuBench bench;
    requireWholeCategory(state, bench);
    constexpr int kSteps = 400;
    long long frame = 0;
    for (auto _ : state) {
        const int step = static_cast<int>(frame++ % (2 * kSteps));
        const int along = step < kSteps ? step : 2 * kSteps - step;
        bench.content->setPosition(
            {bench.top.x, bench.top.y + static_cast<float>(along) * 40, bench.top.z});
        bench.engine.runFrame({}, kFrame);
    }
    state.counters["draw calls"] = static_cast<double>(bench.renderer->drawCalls());
}
BENCHMARK(BM_CatalogueMenuScrollingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
