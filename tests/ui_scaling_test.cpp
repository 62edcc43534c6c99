#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/ui_text.hpp"
#include "support/engine_fixture.hpp"

using platform::InputEvents;
using platform::ObjectRef;
using platform::Vec2;

namespace {

constexpr int kButtons = 300;

// A catalogue-sized scroll view on the reference screen (one canvas unit is one pixel): a view
// from y 180 to 780 over a content of 100 rows of three 80 x 80 picture buttons, 100 apart, each
// with a thumbnail inside. Rows 0 to 5 are in view.
class UiScalingTest : public EngineFixture {
protected:
    UiScalingTest() : renderer(platform::FrameRenderer::offscreen(*engine, TILEPAINT_ASSETS)) {
        platform::installUiPointer(*engine);
        canvas = engine->createObject("Canvas");
        canvas->addComponent<platform::Canvas>();
        auto view = element("View", canvas, {0, 0}, {270, 480}, {540, 600});
        auto& scroll = view->addComponent<platform::ScrollView>();
        view->addComponent<platform::UiImage>();
        content = engine->createObject("Content", view);
        auto& area = content->addComponent<platform::LayoutRect>();
        area.anchorMin = area.anchorMax = area.pivot = {0.5f, 1};
        area.size = {540, 100 * 100};
        scroll.content = content;
        for (int n = 0; n < kButtons; ++n) {
            const Vec2 centre{-180 + static_cast<float>(n % 3) * 180,
                              -50 - static_cast<float>(n / 3) * 100};
            auto cell =
                element("Picture " + std::to_string(n + 1), content, {0.5f, 1}, centre, {80, 80});
            cell->addComponent<platform::UiImage>();
            cell->addComponent<platform::Button>().onClick.addListener(
                [this, n] { clicks.push_back(n + 1); });
            auto thumbnail = element("Thumbnail", cell, {0.5f, 0.5f}, {0, 0}, {60, 60});
            thumbnail->addComponent<platform::UiImage>().takesPointer = false;
        }
        frames(2);
    }
    // An element whose anchors both sit at `anchor` of its parent, centred `offset` from there.
    ObjectRef element(const std::string& name, ObjectRef parent, Vec2 anchor, Vec2 offset,
                      Vec2 size) {
        auto object = engine->createObject(name, parent);
        auto& rect = object->addComponent<platform::LayoutRect>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.size = size;
        rect.anchoredPosition = offset;
        return object;
    }
    void tap(Vec2 at) {
        InputEvents down;
        down.touches.push_back({InputEvents::TouchKind::Down, 1, at});
        frame(down);
        InputEvents up;
        up.touches.push_back({InputEvents::TouchKind::Up, 1, at});
        frame(up);
    }
    void wheel(Vec2 at, float steps) {
        InputEvents events;
        events.pointerMoved = true;
        events.pointer = at;
        events.wheel = steps;
        frame(events);
    }
    // Picture buttons the last layout found in view.
    int picturesInView() {
        int count = 0;
        platform::forEachUiElement(*engine, [&](const platform::UiElement& element) {
            count += element.object->getComponent<platform::Button>() ? 1 : 0;
        });
        return count;
    }

    std::unique_ptr<platform::FrameRenderer> renderer;
    ObjectRef canvas;
    ObjectRef content;
    std::vector<int> clicks;
};

TEST_F(UiScalingTest, WhatTheViewHidesIsNeitherLaidOutNorDrawnNorHit) {
    EXPECT_EQ(picturesInView(), 18);
    // The view, the content and the 300 picture buttons are placed; only the 18 thumbnails in
    // view are.
    EXPECT_EQ(platform::uiLayoutStats(*engine).placed, 2 + kButtons + 18);
    // The view's own image, then a frame and a thumbnail for each picture in view.
    EXPECT_EQ(renderer->uiElementsDrawn(), 1 + 2 * 18);

    // Picture 19 (row 6) lies just below the view: a tap there goes to the world, not to it.
    tap({90, 130});
    EXPECT_TRUE(clicks.empty());
    tap({90, 230});  // picture 16, in view
    EXPECT_EQ(clicks, std::vector<int>{16});

    // Scrolled down by five rows, pictures from row 5 on are in view and take taps.
    wheel({270, 480}, -500.0f / 60);
    EXPECT_EQ(picturesInView(), 18);
    tap({450, 230});  // row 10, column 3
    EXPECT_EQ(clicks, (std::vector<int>{16, 33}));
}

TEST_F(UiScalingTest, AChildReachingIntoTheViewIsDrawnAndHitThoughItsParentIsHidden) {
    // A tab on picture 19 (below the view) that reaches up into the gap beside picture 16.
    const ObjectRef hidden = engine->findByPath("Canvas/View/Content/Picture 19");
    auto tab = element("Tab", hidden, {0.5f, 0.5f}, {90, 60}, {40, 120});
    tab->addComponent<platform::UiImage>();
    frames(2);
    tap({180, 220});
    EXPECT_EQ(clicks, std::vector<int>{19});
}

TEST_F(UiScalingTest, TheLayoutIsMadeOnceAFrameAndKeptWhileNothingChanges) {
    const auto passes = [&] { return platform::uiLayoutStats(*engine).passes; };
    long long before = passes();
    frames(1);
    EXPECT_EQ(passes(), before + 1);  // the draw's

    // Hit tests and the wheel's check reuse it while nothing moved.
    before = passes();
    EXPECT_TRUE(platform::uiElementAt(*engine, {90, 230}));
    EXPECT_TRUE(platform::scrollViewAt(*engine, {270, 480}));
    EXPECT_EQ(passes(), before);

    // A tap and a wheel step: the pointer hits the last drawn layout and the draw lays out once.
    before = passes();
    InputEvents events;
    events.touches.push_back({InputEvents::TouchKind::Down, 1, {90, 230}});
    events.pointerMoved = true;
    events.pointer = {90, 230};
    events.wheel = -1;
    frame(events);
    EXPECT_EQ(passes(), before + 1);

    // Something moved since: the next hit test lays out again, and only once.
    content->setLocalPosition(content->localPosition() + platform::Vec3{0, 100, 0});
    before = passes();
    platform::uiElementAt(*engine, {90, 230});
    platform::uiElementAt(*engine, {90, 330});
    EXPECT_EQ(passes(), before + 1);
}

TEST_F(UiScalingTest, ATextIsLaidOutAgainOnlyWhenItChanges) {
    auto title = element("Title", canvas, {0.5f, 1}, {0, -60}, {400, 80});
    auto& text = title->addComponent<platform::UiText>();
    text.text = "Animals";
    frames(1);
    EXPECT_EQ(renderer->uiTextLayouts(), 1);
    frames(1);
    EXPECT_EQ(renderer->uiTextLayouts(), 0);

    text.text = "Flowers";
    frames(1);
    EXPECT_EQ(renderer->uiTextLayouts(), 1);
    title->setLocalPosition(title->localPosition() + platform::Vec3{0, -10, 0});
    frames(1);
    EXPECT_EQ(renderer->uiTextLayouts(), 1);
    frames(1);
    EXPECT_EQ(renderer->uiTextLayouts(), 0);
}

TEST_F(UiScalingTest, AThumbnailShowsItsPictureAsItChanges) {
    // A 4 x 4 picture shown 25 times larger, at the top left of the screen, over the view.
    auto texture = std::make_shared<platform::Texture>(4, 4);
    const auto paint = [&](platform::Color colour) {
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                texture->setPixel(x, y, x == 0 && y == 3 ? colour : platform::Color::white());
            }
        }
        texture->apply();
    };
    paint({1, 0, 0, 1});
    auto thumbnail = element("Thumbnail", canvas, {0, 1}, {50, -50}, {100, 100});
    thumbnail->addComponent<platform::UiImage>().sprite =
        platform::Sprite::create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100);
    const auto pixel = [&](int x, int y) {
        const platform::PixelBuffer frame = renderer->lastFrame();
        const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 3;
        return std::vector<int>{frame.bytes[at], frame.bytes[at + 1], frame.bytes[at + 2]};
    };
    frames(1);
    EXPECT_EQ(pixel(12, 12), (std::vector<int>{255, 0, 0}));  // the top-left picture pixel
    EXPECT_EQ(pixel(30, 12), (std::vector<int>{255, 255, 255}));

    paint({0, 0, 1, 1});  // the player coloured it: the thumbnail follows
    frames(1);
    EXPECT_EQ(pixel(12, 12), (std::vector<int>{0, 0, 255}));
}

}  // namespace
