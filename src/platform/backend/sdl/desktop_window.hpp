#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Backend;
class Engine;
class Services;

// Where a window stands on the desktop (its inside's upper-left corner) and its size, in the
// desktop's units.
struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowPlacement&) const = default;
};

// How the desktop window runs.
struct DesktopOptions {
    std::filesystem::path assetsFolder;  // holds fonts/ and ui/
    bool mouseAsTouch = true;            // the left mouse button acts as one touch
    int width = 540;                     // window size before high-DPI scaling; portrait
    int height = 960;
    std::string title = "tilepaint";
    // The window's class (X11 WM_CLASS, Wayland app id): the desktop matches it to the desktop
    // entry of that name to show the entry's icon. SDL_VIDEO_X11_WMCLASS and
    // SDL_VIDEO_WAYLAND_WMCLASS set by the player win.
    std::string windowClass = "tilepaint";
    std::filesystem::path icon;            // PNG shown as the window's icon; none when empty
    float longestFrameSeconds = 0.1f;      // a longer frame (a stall) counts as this long
    std::function<void()> onDeveloperKey;  // F12 pressed (not repeats); nothing when empty
    // Where the window last stood: it opens there at that size when enough of it lands on a
    // display (else centred), made smaller to fit the display; without one, centred at
    // width x height.
    std::optional<WindowPlacement> placement;
    // Told as the window closes where it last stood out of fullscreen; nothing when empty.
    std::function<void(const WindowPlacement&)> keepPlacement;
};

// The desktop backend: a resizable, high-DPI aware SDL2 window at 60 frames a second (vsync) with
// the real clock. Closing the window is the run's last frame (the components get the pause
// notification first, so nothing is lost). The window is made smaller, keeping its shape, when
// the display has less room.
//
// Throws MissingResourceError naming a missing font or UI image before any window opens, and
// BackendError, suggesting a headless run, when there is no display to open a window on.
std::unique_ptr<Backend> openDesktopWindow(Engine& engine, Services& services,
                                           const DesktopOptions& options);

}  // namespace platform
