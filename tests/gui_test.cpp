#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/hit_area.hpp"
#include "platform/gui/gui.hpp"
#include "platform/gui/gui_renderer.hpp"
#include "platform/render/frame_renderer.hpp"
#include "support/engine_fixture.hpp"
#include "support/world_presses.hpp"

using platform::InputEvents;
using platform::Vec2;
using TouchKind = platform::InputEvents::TouchKind;
namespace gui = platform::gui;

namespace {

// A panel like a settings page: a title over the screen's top, and an area with a label, a
// slider and two buttons spread out by flexible spaces.
class Panel : public platform::ComponentOf<Panel> {
public:
    float value = 1000;
    int goPresses = 0;
    int stopPresses = 0;
    int passes = 0;

private:
    void onGui() override {
        ++passes;
        gui::skin().label.fontSize = 30;
        gui::label({0, 0, 540, 90}, "Title");
        gui::beginArea({50, 100, 400, 600});
        gui::beginVertical();
        gui::space(25);
        gui::label("Value: " + std::to_string(static_cast<int>(value)));
        gui::flexibleSpace();
        value = gui::horizontalSlider(value, 100, 5000);
        goPresses += gui::button("Go") ? 1 : 0;
        gui::flexibleSpace();
        stopPresses += gui::button("Stop") ? 1 : 0;
        gui::endVertical();
        gui::endArea();
    }
};

class GuiTest : public EngineFixture {
protected:
    GuiTest() : renderer(platform::FrameRenderer::offscreen(*engine, TILEPAINT_ASSETS)) {
        gui::skin() = gui::defaultSkin();
        auto camera = engine->createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->setPosition({0, 0, -10});
        camera->addComponent<platform::Camera>();
        auto ground = engine->createObject("Ground");
        ground->addComponent<platform::HitArea>().setSize({100, 100});
        world = &ground->addComponent<WorldPresses>();
        panel = &engine->createObject("Panel")->addComponent<Panel>();
        frames(2);
    }
    ~GuiTest() override { gui::skin() = gui::defaultSkin(); }
    // A tap at a GUI point (origin upper-left): down in one frame, up in the next.
    void tap(Vec2 at) {
        const Vec2 screen{at.x, 960 - at.y};
        InputEvents down;
        down.touches.push_back({TouchKind::Down, 1, screen});
        frame(down);
        InputEvents up;
        up.touches.push_back({TouchKind::Up, 1, screen});
        frame(up);
    }

    std::unique_ptr<platform::FrameRenderer> renderer;
    WorldPresses* world = nullptr;
    Panel* panel = nullptr;
};

TEST_F(GuiTest, TheComponentRunsALayoutPassAndADrawPassEveryFrame) {
    const int before = panel->passes;
    frames(3);
    EXPECT_EQ(panel->passes - before, 6);
}

// The area is 600 high: 25 + 30 (the label, 30 pixels) + 44 (slider) + 44 + 44 (buttons) and
// six gaps of 4 leave 389 for the two flexible spaces, so the slider spans 361.5..405.5, "Go"
// 409.5..453.5 and "Stop" 656..700.
TEST_F(GuiTest, FlexibleSpacesShareTheLeftOverHeight) {
    tap({250, 690});
    EXPECT_EQ(panel->stopPresses, 1);
    EXPECT_EQ(panel->goPresses, 0);
    tap({250, 410});
    EXPECT_EQ(panel->goPresses, 1);
    tap({250, 500});  // in the flexible space under "Go"
    tap({250, 650});
    EXPECT_EQ(panel->goPresses, 1);
    EXPECT_EQ(panel->stopPresses, 1);
    EXPECT_EQ(world->presses, 0);  // the area has the pointer
}

TEST_F(GuiTest, TheSliderFollowsThePointerAcrossItsRange) {
    tap({50 + 0.75f * 400, 378});
    EXPECT_NEAR(panel->value, 100 + 0.75f * 4900, 0.05f * 4900);
    tap({52, 378});
    EXPECT_NEAR(panel->value, 100, 1);
}

TEST_F(GuiTest, OutsideTheAreasTheWorldHasThePointer) {
    tap({500, 900});
    EXPECT_EQ(world->presses, 1);
}

TEST_F(GuiTest, TheLabelStyleIsSharedByEveryLabel) {
    EXPECT_EQ(gui::skin().label.fontSize, 30);  // set by the panel, kept after its pass
    gui::skin().label.bold = true;
    frames(1);
    EXPECT_TRUE(gui::skin().label.bold);
}

// The layout pass tells the font atlas its sizes, so even the first frame's text is drawn from
// fonts baked at the sizes it is drawn at.
using GuiFontSizesTest = EngineFixture;

TEST_F(GuiFontSizesTest, TheFirstFrameDrawsFromFontsBakedAtItsSizes) {
    gui::skin() = gui::defaultSkin();
    engine->createObject("Panel")->addComponent<Panel>();
    frames(1);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        platform::GuiRenderer drawer(renderer, nullptr,
                                     std::filesystem::path(TILEPAINT_ASSETS) / "fonts",
                                     platform::PixelOrder::Argb);
        drawer.draw(*engine);
        EXPECT_TRUE(drawer.fonts().holds(false, 30));   // the label style the panel sets
        EXPECT_TRUE(drawer.fonts().holds(false, 24));   // the buttons and the slider
        EXPECT_FALSE(drawer.fonts().holds(false, 20));  // the default label size, not drawn
        EXPECT_EQ(drawer.drawnElements().size(), 5u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    gui::skin() = gui::defaultSkin();
}

TEST(GuiRectTest, AnUpperLeftRectangleIsTheSamePlaceWithYUp) {
    EXPECT_EQ(gui::toScreenRect({10, 20, 100, 50}, 960), (platform::Rect{10, 890, 100, 50}));
    EXPECT_EQ(gui::toScreenRect({0, 0, 540, 960}, 960), (platform::Rect{0, 0, 540, 960}));
}

TEST(GuiOutsideAPassTest, CallsOutsideOnGuiAreAClearError) {
    EXPECT_THROW(gui::button("Go"), std::logic_error);
    EXPECT_THROW(gui::label({0, 0, 10, 10}, "x"), std::logic_error);
}

}  // namespace
