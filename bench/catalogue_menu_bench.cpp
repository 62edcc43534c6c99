// The game's own menu at 1080 x 1920, drawn headless with SDL's software renderer: category 1
// with all three batches loaded, so its scroll view holds 300 picture buttons (and, for the
// memory held, every other category loaded too).
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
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
    explicit CatalogueMenuBench(int categoriesLoaded = 1)
        : BenchEngine("tilepaint-catalogue-menu-bench") {
        engine.setScreenSize(1080, 1920);
        renderer = platform::FrameRenderer::offscreen(engine, TILEPAINT_ASSETS);
        platform::installUiPointer(engine);
        CreateUI::o = nullptr;  // a new run: its menu starts afresh
        CreateUI::a = 0;
        engine.setBuildList({setUpMenuScene, setUpColouringScene});
        engine.loadScene(kMenuSceneIndex);
        frames(1);  // the menu's controller starts
        constexpr std::array<void (CreateUI::*)(), kCategoryCount> kShow{
            &CreateUI::first_cata, &CreateUI::second_cata, &CreateUI::third_cata,
            &CreateUI::four_cata};
        for (int c = categoriesLoaded; c >= 1; --c) {
            (*CreateUI::o.*kShow.at(static_cast<std::size_t>(c - 1)))();
            frames(40);  // the first batch
            content = CreateUI::o->contentOf(c);
            top = content->position();
            // Scrolled past each batch's threshold as a player would, then back to the top.
            for (const float y : {3501.0f, 8001.0f}) {
                content->setPosition({top.x, y, top.z});
                frames(40);
            }
            content->setPosition(top);
            frames(2);
        }
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.runFrame({}, kFrame);
        }
    }
    // One frame of a scroll down the whole grid and back up, 40 pixels a frame.
    void scrollFrame() {
        constexpr int kSteps = 400;
        const int step = static_cast<int>(scrolled++ % (2 * kSteps));
        const int along = step < kSteps ? step : 2 * kSteps - step;
        content->setPosition({top.x, top.y + static_cast<float>(along) * 40, top.z});
        engine.runFrame({}, kFrame);
    }
    std::unique_ptr<platform::FrameRenderer> renderer;
    platform::ObjectRef content;
    platform::Vec3 top;
    long long scrolled = 0;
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
    for (auto _ : state) {
        bench.scrollFrame();
    }
    state.counters["draw calls"] = static_cast<double>(bench.renderer->drawCalls());
}
BENCHMARK(BM_CatalogueMenuScrollingFrame)->Unit(benchmark::kMillisecond);

// Every category loaded, category 1 shown and scrolling: what the sprite arrays hold (indexed
// pictures, and textures for the thumbnails in or near view) against the same pictures decoded
// as RGBA, once the frames have scrolled down and up.
void BM_CatalogueWholeCatalogueHeld(benchmark::State& state) {
    CatalogueMenuBench bench(kCategoryCount);
    requireWholeCategory(state, bench);
    for (auto _ : state) {
        bench.scrollFrame();
    }
    std::size_t held = 0;
    std::size_t rgba = 0;
    int pictures = 0;
    int textures = 0;
    for (int c = 1; c <= kCategoryCount; ++c) {
        for (const auto* array : {&CreateUI::o->coloredOf(c), &CreateUI::o->grayOf(c)}) {
            for (const HeldSprite& entry : *array) {
                held += entry.bytesHeld();
                rgba += entry.rgbaBytes();
                pictures += entry ? 1 : 0;
                textures += entry.shown() ? 1 : 0;
            }
        }
    }
    constexpr double kMiB = 1024.0 * 1024.0;
    state.counters["images"] = pictures;
    state.counters["textures"] = textures;
    state.counters["held_MiB"] = static_cast<double>(held) / kMiB;
    state.counters["rgba_MiB"] = static_cast<double>(rgba) / kMiB;
    state.counters["held_per_rgba"] = static_cast<double>(held) / static_cast<double>(rgba);
}
BENCHMARK(BM_CatalogueWholeCatalogueHeld)->Unit(benchmark::kMillisecond);

}  // namespace
