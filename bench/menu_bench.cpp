// A menu frame at 1080 x 1920, drawn headless with SDL's software renderer: one scroll view
// holding 300 picture buttons in a grid of three columns, each a rounded frame with a 64 x 64
// thumbnail inside, as a category of the catalogue shows them.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench_services.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_pointer.hpp"

namespace {

// With a gap on both outer sides the three columns take 3 * (160 + 15) + 15 = 540 units.
constexpr int kButtons = 300;
constexpr int kColumns = 3;
constexpr float kCell = 160;
constexpr float kGap = 15;

// A diagonal gradient shifted by n. The pixels repeat after 64 pictures, but each call makes its
// own texture, so no two buttons share one.
std::shared_ptr<platform::Sprite> thumbnail(int n) {
    auto texture = std::make_shared<platform::Texture>(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float shade = static_cast<float>((x + y + n) % 64) / 64;
            texture->setPixel(x, y, {shade, 1 - shade, 0.5f, 1});
        }
    }
    return platform::Sprite::create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 100);
}

// Ties the rect to its parent's opposite corners, which makes size a difference from the parent's
// size: zero fills the parent, a negative size leaves a margin. The rect is returned so that the
// caller can change this.
platform::LayoutRect& stretched(platform::ObjectRef object) {
    auto& rect = object->addComponent<platform::LayoutRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.size = {0, 0};
    return rect;
}

// The scroll view's content, holding the grid.
platform::ObjectRef buildMenu(platform::Engine& engine) {
    auto canvas = engine.createObject("Canvas");
    canvas->addComponent<platform::Canvas>();
    auto view = engine.createObject("View", canvas);
    stretched(view);
    view->addComponent<platform::UiImage>().color = {0.95f, 0.95f, 0.97f, 1};
    auto& scroll = view->addComponent<platform::ScrollView>();

    auto content = engine.createObject("Content", view);
    auto& area = content->addComponent<platform::LayoutRect>();
    // Anchored along the view's top edge with the pivot at its own top, so the content's height
    // extends downwards from there.
    area.anchorMin = {0, 1};
    area.anchorMax = {1, 1};
    area.pivot = {0.5f, 1};
    // Rounds up, so a last row that is only partly filled still gets its height; 300 buttons make
    // 100 rows.
    const int rows = (kButtons + kColumns - 1) / kColumns;
    // The width adds nothing to the view's; the height is 100 * 175 + 15 = 17,515 units.
    area.size = {0, static_cast<float>(rows) * (kCell + kGap) + kGap};
    scroll.content = content;

    for (int n = 0; n < kButtons; ++n) {
        auto cell = engine.createObject("Picture " + std::to_string(n + 1), content);
        auto& rect = cell->addComponent<platform::LayoutRect>();
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.size = {kCell, kCell};
        // The offset from the content's top left corner to the cell's centre, with y negative
        // going down. For n = 4, column 1 of row 1, it is (15 + 175 + 80, -15 - 175 - 80) = (270,
        // -270).
        rect.anchoredPosition = {
            kGap + static_cast<float>(n % kColumns) * (kCell + kGap) + kCell / 2,
            -kGap - static_cast<float>(n / kColumns) * (kCell + kGap) - kCell / 2};
        auto& frame = cell->addComponent<platform::UiImage>();
        frame.rounded = true;
        frame.color = {0.8f, 0.8f, 0.85f, 1};
        cell->addComponent<platform::Button>();

        auto picture = engine.createObject("Thumbnail", cell);
        auto& inner = stretched(picture);
        // Leaves 8 units of the frame showing on each side, so the thumbnail is 144 units wide in
        // a cell of 160.
        inner.size = {-16, -16};
        auto& image = picture->addComponent<platform::UiImage>();
        image.sprite = thumbnail(n);
        // The thumbnail covers most of the cell, so it must let the pointer through to the cell,
        // which carries the Button.
        image.takesPointer = false;
    }
    return content;
}

// Sets up the menu and draws it once, so the timed frames start after the uploads. The renderer
// has to exist before that frame for it to be drawn at all.
struct MenuBench : BenchEngine {
    MenuBench() : BenchEngine("tilepaint-menu-bench") {
        engine.setScreenSize(1080, 1920);
        renderer = platform::FrameRenderer::offscreen(engine, TILEPAINT_ASSETS);
        platform::installUiPointer(engine);
        content = buildMenu(engine);
        engine.runFrame({}, 1.0 / 60);  // the first frame uploads the thumbnails
    }
    // A member of the derived struct, so it is destroyed before the engine in the base that it was
    // made for.
    std::unique_ptr<platform::FrameRenderer> renderer;
    platform::ObjectRef content;
};

// Nothing moves and no input arrives, so this is the cost of a menu at rest, to compare with the
// scrolling one.
void BM_MenuFrame(benchmark::State& state) {
    MenuBench bench;
    const platform::InputEvents none;
    for (auto _ : state) {
        bench.engine.runFrame(none, 1.0 / 60);
    }
    state.counters["draw calls"] = static_cast<double>(bench.renderer->drawCalls());
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

// The content moves every frame, down the whole grid and back up.
void BM_MenuScrollingFrame(benchmark::State& state) {
    MenuBench bench;
    const platform::InputEvents none;
    constexpr int kSteps = 400;
    long long frame = 0;
    for (auto _ : state) {
        // A triangle wave of 800 frames: along climbs from 0 to 400, then falls back, so frame 401
        // gives 399 and frame 800 gives 0 again.
        const int step = static_cast<int>(frame++ % (2 * kSteps));
        const int along = step < kSteps ? step : 2 * kSteps - step;
        platform::Vec3 at = bench.content->localPosition();
        // Set from the step rather than added to the last position, so y stays between 480 and
        // 16,480 however many iterations run; x and z keep their values.
        at.y = 480 + static_cast<float>(along) * 40;
        bench.content->setLocalPosition(at);
        bench.engine.runFrame(none, 1.0 / 60);
    }
    state.counters["draw calls"] = static_cast<double>(bench.renderer->drawCalls());
}
BENCHMARK(BM_MenuScrollingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
