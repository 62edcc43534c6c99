#include <gtest/gtest.h>

#include "platform/core/input.hpp"
#include "platform/core/zoom_gestures.hpp"

using platform::InputEvents;
using platform::Vec2;
using platform::ZoomGestures;
using TouchKind = platform::InputEvents::TouchKind;

namespace {

float gapOf(const InputEvents& events) {
    return events.touches.at(1).position.x - events.touches.at(0).position.x;
}

TEST(ZoomGesturesTest, TheWheelAndZoomRequestsPinchTwoFingersAboutThePointer) {
    ZoomGestures gestures;
    InputEvents first;
    first.wheel = 2;  // away from the player: zoom in
    gestures.route(first, {540, 960}, false);
    EXPECT_EQ(first.wheel, 0) << "used up by the pinch";
    ASSERT_EQ(first.touches.size(), 2u);
    EXPECT_EQ(first.touches[0].kind, TouchKind::Down);
    EXPECT_EQ(first.touches[0].position, (Vec2{540 - 100, 960}));
    EXPECT_EQ(first.touches[1].position, (Vec2{540 + 100, 960}));

    InputEvents second;  // the fingers spread by 1.1 for each step
    gestures.route(second, {0, 0}, false);
    ASSERT_EQ(second.touches.size(), 2u);
    EXPECT_EQ(second.touches[0].kind, TouchKind::Move);
    EXPECT_NEAR(gapOf(second), 200 * 1.21f, 1e-3f);
    EXPECT_FLOAT_EQ(second.touches[0].position.y, 960) << "about where they went down";

    InputEvents closing;
    closing.wheel = -1;
    closing.zoom = 1 / ZoomGestures::kZoomPerKey;  // a key and the wheel in one frame
    gestures.route(closing, {0, 0}, false);
    ASSERT_EQ(closing.touches.size(), 2u);
    EXPECT_NEAR(gapOf(closing), 200 * 1.1f / ZoomGestures::kZoomPerKey, 1e-3f);
    EXPECT_FLOAT_EQ(closing.zoom, 1);

    // At rest for a moment, the fingers lift.
    int lifted = 0;
    for (int frame = 0; frame < ZoomGestures::kPinchRestFrames; ++frame) {
        InputEvents rest;
        gestures.route(rest, {0, 0}, false);
        for (const auto& touch : rest.touches) {
            lifted += touch.kind == TouchKind::Up ? 1 : 0;
        }
    }
    EXPECT_EQ(lifted, 2);
}

TEST(ZoomGesturesTest, OverAScrollViewTheWheelStaysAScroll) {
    ZoomGestures gestures;
    InputEvents events;
    events.wheel = -3;
    gestures.route(events, {270, 480}, true);
    EXPECT_EQ(events.wheel, -3);
    EXPECT_TRUE(events.touches.empty());

    // A zoom key still zooms there.
    InputEvents key;
    key.zoom = ZoomGestures::kZoomPerKey;
    gestures.route(key, {270, 480}, true);
    EXPECT_EQ(key.touches.size(), 2u);
}

}  // namespace
