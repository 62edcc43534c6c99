#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/backend.hpp"

namespace platform {

class Engine;
class FrameLoop;

// How the browser page runs.
struct WebPageOptions {
    std::filesystem::path assetsFolder;  // holds fonts/ and ui/
    float longestFrameSeconds = 0.1f;    // a longer frame (a stall) counts as this long
};

// The browser backend: the page's canvas (#canvas), which the page sizes to fill the viewport
// and SDL gives as many pixels as the screen has (CSS size times devicePixelRatio), the
// browser's clock and its animation frames. Frames are drawn as headless, on the CPU, and each
// shown one is put on the canvas's 2D context. Touches with any number of fingers, the mouse as
// one touch and the wheel come as they do in the desktop window. The browser calls the game
// back at each animation frame (runAtAnimationFrames); a frame runs only when one is due, so a
// page where nothing moves costs next to nothing.
class WebPage : public Backend {
public:
    // Whether this animation frame runs a frame: something came (input, a resize), or the
    // engine's next timed thing (Engine::nextWakeTime) has come. Never while the game is
    // paused (the tab hidden, the window without the focus) unless something came.
    virtual bool due() = 0;
};

// Opens the canvas's window and renderer. Throws MissingResourceError naming a missing font or
// UI image, BackendError when the browser gives no drawing context.
std::unique_ptr<WebPage> openWebPage(Engine& engine, const WebPageOptions& options);

// From now on the browser runs the loop's frames at its animation frames, those the page finds
// due, until the run ends; returns at once. The loop and the page must outlive the run. The
// moment the tab is hidden, which stops animation frames, one more runs, so the pause it brings
// is handled then. A frame that throws ends the run with the fault shown in the page.
void runAtAnimationFrames(FrameLoop& loop, WebPage& page);

// Puts the message in the page over the canvas, in words, and logs it to the console.
void showPageFault(const std::string& message);

}  // namespace platform
