#include <gtest/gtest.h>

#include <limits>
#include <optional>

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
    EXPECT_TRUE(first.touches[0].zoomRequest && first.touches[1].zoomRequest)
        << "marked, so the view zooms by the ratio of their distances";

    InputEvents second;  // the fingers spread by 1.1 for each step
    gestures.route(second, {0, 0}, false);
    ASSERT_EQ(second.touches.size(), 2u);
    EXPECT_EQ(second.touches[0].kind, TouchKind::Move);
    EXPECT_NEAR(gapOf(second), 200 * 1.21f, 1e-3f);
    EXPECT_FLOAT_EQ(second.touches[0].position.y, 960) << "about where they went down";
    EXPECT_TRUE(second.touches[0].zoomRequest && second.touches[1].zoomRequest);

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

// The gap between the fingers after `frames` frames that each ask for `wheel` steps, or none
// when no frame moved them; every move on the way is checked to keep the gap within its ends.
std::optional<float> gapAfter(ZoomGestures& gestures, int frames, float wheel, float zoom = 1) {
    std::optional<float> gap;
    for (int frame = 0; frame < frames; ++frame) {
        InputEvents events;
        events.wheel = wheel;
        events.zoom = zoom;
        gestures.route(events, {540, 960}, false);
        if (!events.touches.empty() && events.touches[0].kind == TouchKind::Move) {
            gap = gapOf(events);
            EXPECT_GE(*gap, 2 * ZoomGestures::kNearestPinchRadius) << "frame " << frame;
            EXPECT_LE(*gap, 2 * ZoomGestures::kFarthestPinchRadius) << "frame " << frame;
        }
    }
    return gap;
}

TEST(ZoomGesturesTest, HoweverLongOnePinchGoesItsFingersStopAtTheirEnds) {
    constexpr float nearest = 2 * ZoomGestures::kNearestPinchRadius;
    constexpr float farthest = 2 * ZoomGestures::kFarthestPinchRadius;
    ZoomGestures gestures;
    EXPECT_EQ(gapAfter(gestures, 10000, 1), farthest);
    EXPECT_NEAR(*gapAfter(gestures, 1, -1), farthest / 1.1f, 1e-3f) << "and close from there";
    EXPECT_EQ(gapAfter(gestures, 10000, -1), nearest);
    EXPECT_NEAR(*gapAfter(gestures, 1, 1), nearest * 1.1f, 1e-3f) << "still apart: they spread";

    // Single requests past any end, in a pinch of their own each time.
    struct Case {
        const char* what;
        float wheel;
        float zoom;
        float gap;
    };
    const float endless = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{"a wheel past a float's range", 1e30f, 1, farthest},
                         Case{"and the other way", -1e30f, 1, nearest},
                         Case{"an endless zoom in", 0, endless, farthest},
                         Case{"a zoom to nothing", 0, 0, nearest},
                         Case{"both at once, endless", 1e30f, endless, farthest}}) {
        SCOPED_TRACE(c.what);
        ZoomGestures fresh;
        EXPECT_EQ(gapAfter(fresh, 2, c.wheel, c.zoom), c.gap);
    }
    // What is not a zoom at all puts no fingers down.
    for (const float zoom : {std::numeric_limits<float>::quiet_NaN(), -2.0f}) {
        SCOPED_TRACE(zoom);
        ZoomGestures fresh;
        InputEvents events;
        events.zoom = zoom;
        fresh.route(events, {540, 960}, false);
        EXPECT_TRUE(events.touches.empty());
        EXPECT_EQ(events.zoom, 1) << "used up all the same";
    }
    ZoomGestures fresh;
    EXPECT_FALSE(gapAfter(fresh, 2, 1e30f, 0).has_value()) << "endless in times none is no zoom";
}

// The frame in which the fingers lift, after one zoom request at `at`; `moved` is the pointer
// the backend reports in the middle of the pinch, if any.
InputEvents liftAfterOneRequest(ZoomGestures& gestures, Vec2 at, std::optional<Vec2> moved) {
    InputEvents request;
    request.zoom = ZoomGestures::kZoomPerKey;
    gestures.route(request, at, false);
    for (int frame = 0;; ++frame) {
        InputEvents events;
        if (moved && frame == 3) {
            events.pointerMoved = true;
            events.pointer = *moved;
        }
        gestures.route(events, at, false);
        if (!events.touches.empty() && events.touches[0].kind == TouchKind::Up) {
            return events;
        }
    }
}

TEST(ZoomGesturesTest, WhenTheFingersLiftThePointerIsWhereThePinchWas) {
    ZoomGestures gestures;
    const InputEvents lift = liftAfterOneRequest(gestures, {300, 500}, std::nullopt);
    EXPECT_TRUE(lift.pointerMoved);
    EXPECT_EQ(lift.pointer, (Vec2{300, 500})) << "not under the finger that lifted";
    // So the next pinch goes down about the same point.
    InputEvents next;
    next.zoom = ZoomGestures::kZoomPerKey;
    gestures.route(next, lift.pointer, false);
    EXPECT_EQ(next.touches.at(0).position, (Vec2{300 - ZoomGestures::kPinchRadius, 500}));

    // A pointer the backend reported while the fingers were down is where it goes.
    const InputEvents afterMove = liftAfterOneRequest(gestures, {300, 500}, Vec2{40, 60});
    EXPECT_EQ(afterMove.pointer, (Vec2{40, 60}));
}

}  // namespace
