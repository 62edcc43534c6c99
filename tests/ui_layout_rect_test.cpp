/*
 * Checks how anchors, pivot, size and offset turn into rectangles on the screen. The fixture
 * supplies a canvas, the tests hang elements from it, change their fields or the screen size, and
 * compare the resulting rectangles with sums worked out by hand. Coordinates grow right and up
 * from the lower-left corner. Some results are read straight after a change and others after
 * layOutCanvases, and that difference is part of what is tested.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_system.hpp"
#include "support/engine_fixture.hpp"

using platform::LayoutRect;
using platform::ObjectRef;
using platform::Rect;
using platform::Vec2;

namespace {

// Holds the canvas that the elements hang from. Tests set only the fields they care about and
// leave the pivot at its default, the centre, unless they say otherwise.
class LayoutRectTest : public EngineFixture {
protected:
    LayoutRectTest() : canvas(engine->createObject("Canvas")) {
        canvas->addComponent<platform::Canvas>();
    }
    LayoutRect& element(const char* name, ObjectRef parent, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 size) {
        auto object = engine->createObject(name, parent);
        auto& rect = object->addComponent<LayoutRect>();
        rect.anchorMin = anchorMin;
        rect.anchorMax = anchorMax;
        rect.size = size;
        return rect;
    }
    Rect screenRect(const LayoutRect& rect) {
        // Dereferenced without a check, so this is only for elements under a canvas; for others
        // screenRectOf returns an empty result.
        return *platform::screenRectOf(*engine, rect.object());
    }
    ObjectRef canvas;
};

void expectRect(Rect actual, Rect expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(LayoutRectTest, CanvasScalesTheReferenceToTheScreenAndWorldUnitsArePixels) {
    struct Case {
        int width;
        int height;
        float scale;
        Vec2 canvasSize;
    };
    const Case cases[] = {{540, 960, 1, {540, 960}},
                          {1080, 1920, 2, {540, 960}},
                          {1080, 2400, 2, {540, 1200}},  // a tall phone: taller canvas
                          {1920, 1080, 1.125f, {1706.667f, 960}}};
    // A 100 x 50 element anchored to the top-right corner, its pivot 10 units inside.
    LayoutRect& badge = element("Badge", canvas, {1, 1}, {1, 1}, {100, 50});
    badge.pivot = {1, 1};
    badge.anchoredPosition = {-10, -10};
    for (const Case& c : cases) {
        engine->setScreenSize(c.width, c.height);
        // The scale is the smaller of width / 540 and height / 960, and the canvas is the screen
        // divided by it. For 1920 x 1080 that is 1.125, so the canvas is 1706.667 units wide and
        // 960 high.
        const Vec2 size = platform::Canvas::sizeFor(c.width, c.height);
        EXPECT_NEAR(size.x, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 1e-2f);
        const auto w = static_cast<float>(c.width);
        const auto h = static_cast<float>(c.height);
        const float s = c.scale;
        // The right and top edges lie 10 units inside the corner, so the left is 110 in and the
        // bottom 60. At 1080 x 1920 that gives x 860, y 1800, width 200 and height 100.
        expectRect(screenRect(badge), {w - 110 * s, h - 60 * s, 100 * s, 50 * s});
        // The world position of the pivot is the same point, in pixels.
        EXPECT_NEAR(badge.sceneObject().position().x, w - 10 * s, 1e-3f);
        EXPECT_NEAR(badge.sceneObject().position().y, h - 10 * s, 1e-3f);
    }
}

TEST_F(LayoutRectTest, StretchedAnchorsFollowTheParentAndSizeAddsToTheSpan) {
    LayoutRect& panel = element("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
    // The anchors span the panel's whole width but no height, so size is added to 400 and to 0:
    // 380 wide and 40 high.
    LayoutRect& bar = element("Bar", panel.object(), {0, 1}, {1, 1}, {-20, 40});
    bar.pivot = {0.5f, 1};
    EXPECT_FLOAT_EQ(bar.rectSize().x, 380);
    EXPECT_FLOAT_EQ(bar.rectSize().y, 40);
    // The panel's left edge is at 70 and its top at 630; the missing 20 units are shared equally
    // by both sides.
    expectRect(screenRect(bar), {70 + 10, 480 + 150 - 40, 380, 40});
    // The next rectangle must already follow the new parent size, with no layout call in between.
    panel.size = {200, 300};
    expectRect(screenRect(bar), {170 + 10, 590, 180, 40});
}

TEST_F(LayoutRectTest, CodeMayPlaceByLocalPositionOrByAnchoredPosition) {
    LayoutRect& content = element("Content", canvas, {0.5f, 1}, {0.5f, 1}, {480, 2000});
    content.pivot = {0.5f, 1};
    LayoutRect& button = element("Button", content.object(), {0.5f, 1}, {0.5f, 1}, {150, 150});
    platform::layOutCanvases(*engine);

    // A local position set by code is kept and read back as the anchored position.
    button.sceneObject().setLocalPosition({-160, -100, 0});
    // The content's pivot and the button's anchor are both the content's top centre, at (270,
    // 960), so here local and anchored positions are the same numbers.
    expectRect(screenRect(button), {270 - 160 - 75, 960 - 100 - 75, 150, 150});
    EXPECT_FLOAT_EQ(button.anchoredPosition.x, -160);
    EXPECT_FLOAT_EQ(button.anchoredPosition.y, -100);

    // Then an anchored position moves it.
    button.anchoredPosition = {160, -260};
    // The anchored position reaches the local one through a layout, so it has to run before the
    // values are read.
    platform::layOutCanvases(*engine);
    EXPECT_FLOAT_EQ(button.sceneObject().localPosition().x, 160);
    EXPECT_FLOAT_EQ(button.sceneObject().localPosition().y, -260);

    // Moving the parent moves the child: its world y is the parent's plus its own offset.
    content.sceneObject().setLocalPosition({0, 480 + 700, 0});
    platform::layOutCanvases(*engine);
    EXPECT_FLOAT_EQ(button.sceneObject().position().y, 960 + 700 - 260);
}

TEST_F(LayoutRectTest, PlacementAgainstTheParentsLeftEdge) {
    LayoutRect& bar = element("Bar", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 40});
    LayoutRect& fill = element("Fill", bar.object(), {0.5f, 0}, {0.5f, 1}, {280, -10});
    EXPECT_FLOAT_EQ(fill.rectSize().x, 280);
    EXPECT_FLOAT_EQ(fill.rectSize().y, 30);
    platform::layOutCanvases(*engine);

    // The bar runs from 120 to 420, so an inset of 10 and a width of 120 put the fill at 130 to
    // 250. Both horizontal anchors move to the left edge, which means the width no longer adds to
    // a span.
    fill.setInsetAndSizeFromParentEdge(LayoutRect::Edge::Left, 10, 120);
    EXPECT_FLOAT_EQ(fill.anchorMin.x, 0);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0);
    EXPECT_FLOAT_EQ(fill.rectSize().x, 120);
    EXPECT_FLOAT_EQ(fill.rectSize().y, 30);  // the height is not touched
    // At once, without waiting for a layout: its centre is 10 + 60 right of the bar's left
    // edge, which is 150 left of the bar's centre at 270.
    EXPECT_FLOAT_EQ(fill.sceneObject().localPosition().x, -150 + 10 + 60);
    EXPECT_FLOAT_EQ(fill.sceneObject().position().x, 270 - 150 + 10 + 60);
    expectRect(screenRect(fill), {130, 480 - 15, 120, 30});

    // Measured from the right edge at 420, a width of 50 starts at 370, whatever the earlier call
    // for the left edge had set.
    fill.setInsetAndSizeFromParentEdge(LayoutRect::Edge::Right, 0, 50);
    expectRect(screenRect(fill), {420 - 50, 480 - 15, 50, 30});
}

TEST_F(LayoutRectTest, ObjectsOutsideACanvasHaveNoScreenRectangle) {
    auto loose = engine->createObject("Loose");
    loose->addComponent<LayoutRect>();
    EXPECT_FALSE(platform::screenRectOf(*engine, loose));
    EXPECT_FALSE(platform::screenRectOf(*engine, canvas->ref()));  // no LayoutRect
    EXPECT_FALSE(platform::screenRectOf(*engine, nullptr));
}

}  // namespace
