#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/frame_loop.hpp"
#include "platform/backend/headless/script_lines.hpp"
#include "platform/backend/headless/script_runner.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/hit_area.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "support/engine_fixture.hpp"
#include "support/ui_elements.hpp"
#include "support/world_presses.hpp"

using platform::ObjectRef;
using platform::Vec2;

namespace {

// Scripts run on the reference screen over a world of one big hit area (a unit is a pixel),
// with a canvas holding two buttons and a scroll view.
class ScriptInputTest : public EngineFixture {
protected:
    ScriptInputTest() : renderer(platform::FrameRenderer::offscreen(*engine, TILEPAINT_ASSETS)) {
        platform::installUiPointer(*engine);
        auto camera = engine->createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->setPosition({270, 480, -10});
        camera->addComponent<platform::Camera>().orthographicSize = 480;
        auto ground = engine->createObject("Ground");
        ground->setPosition({270, 480, 0});
        ground->addComponent<platform::HitArea>().setSize({540, 960});
        world = &ground->addComponent<WorldPresses>();

        canvas = engine->createObject("Canvas");
        canvas->addComponent<platform::Canvas>();
        for (const char* name : {"A", "B"}) {
            auto button = element(name, canvas, {name[0] == 'A' ? 100.0f : 440.0f, 900}, {100, 60});
            button->addComponent<platform::Button>().onClick.addListener(
                [this, name] { clicks.emplace_back(name); });
        }
        auto view = element("View", canvas, {270, 480}, {400, 400});
        auto& scroll = view->addComponent<platform::ScrollView>();
        content = engine->createObject("Content", view);
        auto& rect = content->addComponent<platform::LayoutRect>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 1};
        rect.size = {400, 2000};
        scroll.content = content;
        run("frames 1\n");
    }
    ObjectRef element(const char* name, ObjectRef parent, Vec2 centre, Vec2 size) {
        return imageElement(*engine, name, parent, centre, size);
    }
    // A whole run of a script read from a pipe, as the program reads one, to its end: one frame
    // more than the script runs, which brings the pause.
    void run(const std::string& script) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::write(ends[1], script.data(), script.size()),
                  static_cast<ssize_t>(script.size()));
        ::close(ends[1]);
        platform::ScriptLines lines(ends[0], true);
        std::ostringstream errors;
        platform::ScriptRunner runner(
            *engine, *renderer, lines, [](nlohmann::json&) {}, kFrame, errors);
        ASSERT_EQ(platform::FrameLoop(*engine, runner).run(), 0) << errors.str();
    }

    std::unique_ptr<platform::FrameRenderer> renderer;
    WorldPresses* world = nullptr;
    ObjectRef canvas;
    ObjectRef content;
    std::vector<std::string> clicks;
};

TEST_F(ScriptInputTest, EveryTapTakesTwoFramesOfItsOwn) {
    const long long start = engine->frameCount();
    run("click Canvas/A\nclick Canvas/B\nclick Canvas/A\nframes 6\n");
    EXPECT_EQ(clicks, (std::vector<std::string>{"A", "B", "A"}));
    EXPECT_EQ(engine->frameCount(), start + 6 + 1);

    run("tile 100 100\ntile 500 200\nframes 4\n");
    EXPECT_EQ(world->presses, 2);
    // A tap queued after others waits for them, even across a frames line that runs some.
    run("tile 100 100\ntile 100 100\ntile 100 100\nframes 1\nclick Canvas/B\nframes 7\n");
    EXPECT_EQ(world->presses, 5);
    EXPECT_EQ(clicks.back(), "B");
}

TEST_F(ScriptInputTest, TheWheelScrollsAViewUnderItAndPinchesTheWorldElsewhere) {
    const float top = content->position().y;
    run("wheel 270 480 -2\nframes 1\n");
    EXPECT_FLOAT_EQ(content->position().y, top + 2 * 60);
    EXPECT_EQ(engine->input().touchCount(), 0);

    // Beside the view, as on the desktop, the wheel is a two-finger pinch at the pointer that
    // lifts once the wheel rests.
    run("wheel 100 100 1\nframes 2\n");
    EXPECT_FLOAT_EQ(content->position().y, top + 2 * 60);
    EXPECT_EQ(engine->input().touchCount(), 2);
    run("frames 20\n");
    EXPECT_EQ(engine->input().touchCount(), 0);
}

}  // namespace
