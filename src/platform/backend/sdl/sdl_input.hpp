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
// - The wheel's steps go to the engine as they are; it scrolls the scroll view under the
//   pointer or pinches the world (see ZoomGestures). The trackpad's pinch and the + and - keys
//   (= and the keypad's too) ask for a zoom that the engine turns into the same pinch.
// - Escape and the Android back key are the system back key; Home is the Home key.
// - Minimising and restoring the window (or the app going to the background and back) send the
//   pause and resume notifications.
class SdlInputTranslator {
public:
    // Finger id the translator uses for the mouse.
    static constexpr int kMouseFinger = 1000;

    explicit SdlInputTranslator(bool mouseAsTouch) : mouseAsTouch_(mouseAsTouch) {}

    // Window size in SDL's window coordinates and the drawable's size in pixels.
    void setScreen(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Adds what the event means to this frame's input.
    void translate(const SDL_Event& event, InputEvents& into);

    // Converts window coordinates to screen pixels.
    Vec2 toScreen(float windowX, float windowY) const;

private:
    int fingerId(SDL_FingerID finger);
    void translateKey(const SDL_KeyboardEvent& key, bool down, InputEvents& into);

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
};

}  // namespace platform
