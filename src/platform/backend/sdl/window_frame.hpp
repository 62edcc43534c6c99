#pragma once

#include <SDL.h>

#include "platform/core/engine.hpp"

namespace platform {

class Engine;
class SdlInputTranslator;

// Gives the engine the window's drawable size in pixels and the input translator both the
// window's size and the drawable's (they differ on a high-DPI screen); called when the window
// opens and whenever its size changes.
void followWindowSize(SDL_Window* window, SDL_Renderer* renderer, Engine& engine,
                      SdlInputTranslator& input);

// The frame a window aims for, and the length of its first one: a sixtieth of a second.
inline constexpr double kFrameSeconds = 1.0 / 60;

// What a window's frame (the desktop's or the browser page's) knows when it starts.
struct WindowFrameStart {
    bool first = false;      // the run's first frame
    bool repaint = false;    // the window was uncovered or changed size: all of it is drawn
    bool paused = false;     // the game is out of sight or without the focus
    bool sawEvents = false;  // input or window events came for this frame
    double elapsed = 0;      // seconds since the last frame started, less any idle wait
};

// The frame's length: `elapsed`, kept between a tenth of a millisecond and `longestSeconds`
// (a stall counts as that long); the first frame counts as kFrameSeconds.
double windowFrameSeconds(const WindowFrameStart& start, double longestSeconds);

// Whether the frame draws. A paused game draws nothing, but a window still on the screen
// paints over what another window left on it; a frame that came with input draws; any other
// is drawn only where it changed something.
FrameDraw windowFrameDraw(const WindowFrameStart& start);

}  // namespace platform
