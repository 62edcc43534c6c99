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
// - Touch screens give real touches. Fingers on a trackpad are not touches: two of them
//   moving apart or together ask for a zoom by the ratio of their distances, as below.
// - The mouse acts as one touch (left button) unless that is switched off; it always moves the
//   pointer.
// - The wheel's steps go to the engine as they are; it scrolls the scroll view under the
//   pointer or pinches the world (see ZoomGestures). The trackpad's pinch and the + and - keys
//   (= and the keypad's too) ask for a zoom that the engine turns into the same pinch.
// - Escape and the Android back key are the system back key; Home is the Home key.
// - A file dropped on the window comes to the game as its path (Input::droppedFiles).
// - The game pauses while its window is minimised, hidden or without the focus (or the app is
//   in the background): the pause notification comes when the first of these begins, the
//   resume when the last ends, so a minimise that also takes the focus pauses (and saves) once.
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

    // Whether the game is paused: nothing of it is in sight or has the player's attention.
    bool paused() const { return pauseReasons_ != 0; }

private:
    int fingerId(SDL_FingerID finger);
    // A trackpad's finger went down, moved or lifted: with two down, a move asks for the zoom.
    void followTrackpad(Uint32 type, const SDL_TouchFingerEvent& finger, InputEvents& into);
    void translateKey(const SDL_KeyboardEvent& key, bool down, InputEvents& into);
    // Notes a reason to pause beginning or ending; a notification when paused() turns.
    void pauseFor(unsigned reason, bool applies, InputEvents& into);

    static constexpr unsigned kMinimised = 1;
    static constexpr unsigned kHidden = 2;
    static constexpr unsigned kUnfocused = 4;
    static constexpr unsigned kBackground = 8;

    bool mouseAsTouch_;
    int windowWidth_ = 1;
    int windowHeight_ = 1;
    int pixelWidth_ = 1;
    int pixelHeight_ = 1;
    Vec2 pointer_;
    bool mouseDown_ = false;
    unsigned pauseReasons_ = 0;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_FingerID, Vec2> padFingers_;  // a trackpad's fingers, in the pad's fractions
    int nextFinger_ = 1;
};

}  // namespace platform
