#pragma once

#include "platform/core/input.hpp"
#include "platform/core/vec.hpp"

namespace platform {

// Zooming without two fingers on the screen (the wheel over the world, a trackpad's pinch, the
// zoom keys) becomes two fingers pinching about the pointer, so that the game sees a pinch
// whatever the device and a script drives it as a player would. The fingers go down at the
// first request, spread or close from the next frame on by the factor asked for, and lift once
// the requests have rested for a moment; they are marked as a zoom request (Touch::zoomRequest),
// so a view can zoom by the ratio of their distances. The wheel over a scroll view stays a
// scroll.
//
// However much is asked within one pinch, the fingers stay between the nearest and farthest
// distance from the pointer, so the pinch they make stays finite: a request past either end
// moves them only up to it. When they lift, the pointer is back where the pinch was about (or
// wherever the backend last put it), not under the finger that lifted last, so the next pinch
// goes down there too.
class ZoomGestures {
public:
    // Finger ids of the pinch, apart from real touches and the desktop's mouse finger.
    static constexpr int kPinchFingers[2] = {1001, 1002};
    // Distance of the fingers from the pointer when they go down, in pixels.
    static constexpr float kPinchRadius = 100;
    // The fingers' nearest and farthest distance from the pointer. One pinch can spread its
    // fingers 50 times and close them 100 times, more than the colouring scene's whole zoom
    // takes (sizes 5 to 200, 40 times, zoomed by the ratio of the fingers' distances); the
    // nearest keeps the fingers apart, so spreading them after a long zoom out still zooms in.
    static constexpr float kNearestPinchRadius = 1;
    static constexpr float kFarthestPinchRadius = 5000;
    // Frames without a request before the fingers lift.
    static constexpr int kPinchRestFrames = 12;
    // Zoom per wheel step away from the player (in) or towards them (out).
    static constexpr float kZoomPerWheelStep = 1.1f;
    // Zoom asked for by one press of a zoom key (+ to zoom in, - out).
    static constexpr float kZoomPerKey = 1.25f;

    // Turns this frame's requests into pinch touches: the wheel (unless wheelScrolls, when the
    // pointer is over a scroll view) and `zoom`, both cleared once used. `pointer` is where the
    // fingers go down. A request that is not a number, or below zero, moves nothing; an
    // endless one moves the fingers to their end.
    void route(InputEvents& events, Vec2 pointer, bool wheelScrolls);
    // Whether the fingers are down: they move or lift in frames to come without more input.
    bool pinching() const { return pinching_; }

private:
    void pinch(float factor, Vec2 pointer, InputEvents& into);
    void follow(InputEvents& into);

    bool pinching_ = false;
    bool justStarted_ = false;  // the fingers went down this frame
    Vec2 centre_;
    Vec2 pointer_;  // where the pointer goes when the fingers lift
    float distance_ = kPinchRadius;
    float pendingZoom_ = 1;
    int restFrames_ = 0;
};

}  // namespace platform
