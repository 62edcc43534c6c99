#pragma once

#include "platform/core/input.hpp"
#include "platform/core/vec.hpp"

namespace platform {

// Zooming without two fingers on the screen (the wheel over the world, a trackpad's pinch, the
// zoom keys) becomes two fingers pinching about the pointer, so that the game sees one kind of
// zoom whatever the device and a script drives it as a player would. The fingers go down at
// the first request, spread or close from the next frame on, and lift once the requests have
// rested for a moment. The wheel over a scroll view stays a scroll.
class ZoomGestures {
public:
    // Finger ids of the pinch, apart from real touches and the desktop's mouse finger.
    static constexpr int kPinchFingers[2] = {1001, 1002};
    // Distance of the fingers from the pointer when they go down, in pixels.
    static constexpr float kPinchRadius = 100;
    // Frames without a request before the fingers lift.
    static constexpr int kPinchRestFrames = 12;
    // Zoom per wheel step away from the player (in) or towards them (out).
    static constexpr float kZoomPerWheelStep = 1.1f;
    // Zoom asked for by one press of a zoom key (+ to zoom in, - out).
    static constexpr float kZoomPerKey = 1.25f;

    // Turns this frame's requests into pinch touches: the wheel (unless wheelScrolls, when the
    // pointer is over a scroll view) and `zoom`, both cleared once used. `pointer` is where the
    // fingers go down.
    void route(InputEvents& events, Vec2 pointer, bool wheelScrolls);

private:
    void pinch(float factor, Vec2 pointer, InputEvents& into);
    void follow(InputEvents& into);

    bool pinching_ = false;
    bool justStarted_ = false;  // the fingers went down this frame
    Vec2 centre_;
    float distance_ = kPinchRadius;
    float pendingZoom_ = 1;
    int restFrames_ = 0;
};

}  // namespace platform
