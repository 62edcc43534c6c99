/*
 * Turns zoom requests, and wheel steps that do not scroll, into touches of two made-up fingers.
 * Each call of route gathers one factor, lets pinch start or extend the gesture, then has follow
 * add the touches that are due: down first, moves while zoom is pending, up after a rest. The
 * gesture's state lives between calls, so route is meant to run every frame.
 */
#include "platform/core/zoom_gestures.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

void ZoomGestures::route(InputEvents& events, Vec2 pointer, bool wheelScrolls) {
    float factor = events.zoom;
    // Taken out of the events, with 1 meaning no zoom, so the request is not applied twice.
    events.zoom = 1;
    if (events.wheel != 0 && !wheelScrolls) {
        // Steps multiply: two give the square of one step's factor, and a negative step its
        // inverse.
        factor *= std::pow(kZoomPerWheelStep, events.wheel);
        events.wheel = 0;
    }
    if (pinching_ && events.pointerMoved) {
        pointer_ = events.pointer;
    }
    // Also drops a negative factor and a NaN, which fails the second test.
    if (factor != 1 && factor >= 0) {
        pinch(factor, pointer, events);
    }
    follow(events);
}

void ZoomGestures::pinch(float factor, Vec2 pointer, InputEvents& into) {
    if (!pinching_) {
        pinching_ = true;
        justStarted_ = true;
        centre_ = pointer;
        pointer_ = pointer;
        distance_ = kPinchRadius;
        pendingZoom_ = 1;
        for (int side = 0; side < 2; ++side) {
            const float offset = side == 0 ? -kPinchRadius : kPinchRadius;
            into.touches.push_back({InputEvents::TouchKind::Down,
                                    kPinchFingers[side],
                                    {centre_.x + offset, centre_.y},
                                    true});
        }
    }
    // Applied from the next frame on, so the fingers are down for a frame before they move; cut
    // to what takes the fingers to their ends, so it stays finite however many requests come.
    pendingZoom_ = std::clamp(pendingZoom_ * factor, kNearestPinchRadius / distance_,
                              kFarthestPinchRadius / distance_);
    // Each new request restarts the rest, so a steady stream stays one gesture.
    restFrames_ = 0;
}

void ZoomGestures::follow(InputEvents& into) {
    if (!pinching_) {
        return;
    }
    // Runs in the same call that put the fingers down, so their first move waits for the next.
    if (justStarted_) {
        justStarted_ = false;
        return;
    }
    if (pendingZoom_ != 1) {
        distance_ = std::clamp(distance_ * pendingZoom_, kNearestPinchRadius, kFarthestPinchRadius);
        pendingZoom_ = 1;
        for (int side = 0; side < 2; ++side) {
            const float offset = side == 0 ? -distance_ : distance_;
            into.touches.push_back({InputEvents::TouchKind::Move,
                                    kPinchFingers[side],
                                    {centre_.x + offset, centre_.y},
                                    true});
        }
        return;
    }
    if (++restFrames_ >= kPinchRestFrames) {
        for (const int finger : kPinchFingers) {
            into.touches.push_back({InputEvents::TouchKind::Up, finger, {}});
        }
        // The gesture ends with the pointer at its last known place, unless this frame already
        // reports a move.
        if (!into.pointerMoved) {
            into.pointerMoved = true;
            into.pointer = pointer_;
        }
        pinching_ = false;
    }
}

}  // namespace platform
