#include "app/backend_choice.hpp"

#include "app/game_setup.hpp"
#include "app/options.hpp"
#include "app/photo_imports.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/backend/sdl/desktop_window.hpp"
#include "preferences/preferences.hpp"
#include "scenes/vibration_panel.hpp"

namespace {

// The window opens where it last closed, unless the command line asks for a size, and keeps
// its place in the preferences as it closes.
void rememberWindowPlace(platform::DesktopOptions& desktop, const Options& options,
                         const platform::Engine& engine) {
    const std::optional<WindowPlace>& kept = preferencesOf(engine).window();
    if (kept && !options.screenGiven) {
        desktop.placement = platform::WindowPlacement{kept->x, kept->y, kept->width, kept->height};
    }
    desktop.keepPlacement = [&engine](const platform::WindowPlacement& placement) {
        PreferencesStore& store = preferencesOf(engine);
        const WindowPlace place{placement.x, placement.y, placement.width, placement.height};
        if (store.window() != place) {
            store.setWindow(place);
        }
    };
}

}  // namespace

std::unique_ptr<platform::Backend> openBackend(const Options& options, platform::Engine& engine,
                                               platform::Services& services) {
    if (options.headless) {
        return platform::openHeadless(
            engine, {options.assetsFolder, *options.script, options.frameSeconds, addGameState,
                     importFromScript});
    }
    platform::DesktopOptions desktop;
    desktop.assetsFolder = options.assetsFolder;
    desktop.mouseAsTouch = options.mouseAsTouch;
    desktop.width = options.screenWidth;
    desktop.height = options.screenHeight;
    desktop.windowClass = TILEPAINT_DESKTOP_ID;
    desktop.icon = options.assetsFolder / "ui" / "app-icon.png";
    desktop.onDeveloperKey = [&engine] { toggleVibrationTest(engine); };
    rememberWindowPlace(desktop, options, engine);
    return platform::openDesktopWindow(engine, services, desktop);
}
