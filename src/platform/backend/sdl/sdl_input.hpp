#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>

#include "platform/core/input.hpp"
#include "platform/core/vec.hpp"

namespace platform {

// Turns SDL's events into the engine's input for one frame. Positions become screen pixels
// with the origin at the lower-left corner (window coordinates are scaled to the drawable's
// pixels, for high-DPI displays).
//
// - Touch screens give real touches. Fingers on a trackpad are not touches: the trackpad's
//   pinch gesture becomes a pinch, as below.
// - The mouse acts as one touch (left button) unless that is switched off; it always moves the
//   pointer.
// - The wheel, and the trackpad's pinch, act as two fingers pinching around the pointer: they
//   go down at the first step, spread or close with every step, and lift when the wheel has
//   rested for a moment. A wheel step away from the player zooms in. When the pointer is over a
//   scroll view the wheel scrolls it instead (the caller says so with wheelScrolls).
// - Escape and the Android back key are the system back key.
// - Minimising and restoring the window (or the app going to the background and back) send the
//   pause and resume notifications.
class SdlInputTranslator {
public:
    // Finger ids the translator uses for the mouse and the two pinch fingers.
    static constexpr int kMouseFinger = 1000;
    static constexpr int kPinchFingers[2] = {1001, 1002};
    // Distance of the pinch fingers from the pointer when they go down, in pixels.
    static constexpr float kPinchRadius = 100;
    // Frames without a wheel step before the pinch fingers lift.
    static constexpr int kPinchRestFrames = 12;
    static constexpr float kZoomPerWheelStep = 1.1f;

    explicit SdlInputTranslator(bool mouseAsTouch) : mouseAsTouch_(mouseAsTouch) {}

    // Window size in SDL's window coordinates and the drawable's size in pixels.
    void setScreen(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Adds what the event means to this frame's input. wheelScrolls: the wheel goes to a scroll
    // view under the pointer rather than to the pinch.
    void translate(const SDL_Event& event, InputEvents& into, bool wheelScrolls = false);
    // Called once a frame after the events: moves or lifts the pinch fingers.
    void endFrame(InputEvents& into);

    // The pointer in screen pixels.
    Vec2 pointer() const { return pointer_; }
    // Converts window coordinates to screen pixels.
    Vec2 toScreen(float windowX, float windowY) const;

private:
    void pinch(float factor, InputEvents& into);
    int fingerId(SDL_FingerID finger);

    bool mouseAsTouch_;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    Vec2 pointer_;
    bool mouseDown_ = false;
    bool minimised_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    // The pinch in progress.
    bool pinching_ = false;
    bool justStarted_ = false;  // the fingers went down this frame
    Vec2 pinchCentre_;
    float pinchDistance_ = kPinchRadius;
    float pendingZoom_ = 1;
    int restFrames_ = 0;
};

}  // namespace platform
