/*
 * Turns the parsed options into a running backend. The headless one receives the script, the frame
 * length and two game hooks, while the window receives its size, icon and input settings.
 */
#include "app/backend_choice.hpp"

#include "app/game_setup.hpp"
#include "app/options.hpp"
#include "app/photo_imports.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/headless/headless_backend.hpp"
#include "platform/backend/sdl/desktop_window.hpp"
#include "scenes/vibration_panel.hpp"

std::unique_ptr<platform::Backend> openBackend(const Options& options, platform::Engine& engine,
                                               platform::Services& services) {
    // A headless run needs a script, because it is dereferenced here without a check. The services
    // are not used on this path.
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
    // The engine is captured by reference, so it must outlive the window.
    desktop.onDeveloperKey = [&engine] { toggleVibrationTest(engine); };
    return platform::openDesktopWindow(engine, services, desktop);
}
