// Engine costs that scale with the number of tiles: making a picture's tiles from templates and
// the per-frame walk over every component.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench_services.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/hit_area.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "platform/services/services.hpp"

namespace {

// Does the least an update can do, so the frame's time is nearly all the engine's walk over the
// components.
class Counter : public platform::ComponentOf<Counter> {
public:
    // Not owned, and shared by all the counters of a run; it must be set before the first frame,
    // as update does not check for null.
    long long* ticks = nullptr;

private:
    void update() override { ++*ticks; }
};

// Each iteration makes 30,000 objects from three templates, destroys them and runs a frame, so the
// scene starts the next iteration with the same three empty parents.
void BM_CopyAndDestroyTenThousandTiles(benchmark::State& state) {
    BenchEngine world("tilepaint-bench");
    platform::Engine& engine = world.engine;
    auto tile = engine.createTemplate("tile");
    tile->addComponent<platform::SpriteRenderer>();
    tile->addComponent<platform::HitArea>();
    auto border = engine.createTemplate("border");
    border->addComponent<platform::SpriteRenderer>();
    auto label = engine.createTemplate("label");
    label->addComponent<platform::TextLabel3D>().text = "12";
    auto tiles = engine.createObject("tiles");
    auto borders = engine.createObject("borders");
    auto labels = engine.createObject("labels");

    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            // A grid of 100 by 100: i = 1234 lands at (34, 12).
            const platform::Vec3 at{static_cast<float>(i % 100), static_cast<float>(i / 100), 0};
            engine.instantiate(label, at, labels);
            engine.instantiate(tile, at, tiles)->setTag("3");
            engine.instantiate(border, at, borders);
        }
        for (auto* parent : {&tiles, &borders, &labels}) {
            for (const platform::ObjectRef& child : (*parent)->children()) {
                engine.destroy(child);
            }
        }
        // Inside the timed loop, so that work the engine leaves to the frame is counted with the
        // copies that caused it.
        engine.runFrame({}, 1.0 / 60);
    }
    // Counts tiles, not objects: a label, a tile and a border together make one item.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_CopyAndDestroyTenThousandTiles)->Unit(benchmark::kMillisecond);

void BM_FrameOverTenThousandComponentsNoRenderer(benchmark::State& state) {
    BenchEngine world("tilepaint-bench");
    platform::Engine& engine = world.engine;
    long long ticks = 0;
    auto parent = engine.createObject("parent");
    for (int i = 0; i < 10000; ++i) {
        engine.createObject("c", parent)->addComponent<Counter>().ticks = &ticks;
    }
    // One frame before timing, which keeps first-frame work out of the result.
    engine.runFrame({}, 1.0 / 60);
    for (auto _ : state) {
        engine.runFrame({}, 1.0 / 60);
    }
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOverTenThousandComponentsNoRenderer)->Unit(benchmark::kMillisecond);

}  // namespace
