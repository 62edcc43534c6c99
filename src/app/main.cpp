#include <SDL.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/assets_folder.hpp"
#include "app/backend_choice.hpp"
#include "app/game_setup.hpp"
#include "app/locale_folder.hpp"
#include "app/options.hpp"
#include "app/options_output.hpp"
#include "app/photo_imports.hpp"
#include "platform/backend/backend.hpp"
#include "platform/backend/frame_loop.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/data_folder_lock.hpp"
#include "platform/services/data_folder_move.hpp"
#include "platform/services/log.hpp"
#include "platform/services/services.hpp"
#include "platform/services/termination.hpp"
#include "platform/services/xdg_folders.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "preferences/preferences.hpp"
#include "store/translation.hpp"

namespace {

// <dataHome>/tilepaint, after moving earlier versions' <dataHome>/tilepaint/tilepaint up into
// it (or that one, where it cannot move); in the working folder without a home.
std::filesystem::path defaultDataFolder() {
    const std::filesystem::path home = platform::dataHome();
    if (home.empty()) {
        return std::filesystem::current_path() / "tilepaint-data";
    }
    platform::Log log;
    try {
        return platform::moveDoubledDataFolder(home / "tilepaint", log);
    } catch (const platform::DataFolderInUseError& error) {
        throw GameSetupError(error.what());
    }
}

// Preferences are the user's configuration, kept in <configHome>/tilepaint; a run given its
// own data folder keeps them there instead, so that it reads and changes nothing of the user's.
void choosePreferencesFolder(const platform::Engine& engine, const Options& options) {
    const std::filesystem::path home = platform::configHome();
    if (!options.dataFolder && !home.empty()) {
        keepPreferencesIn(engine, home / "tilepaint");
    }
}

// --prefer choices are kept as if the player had made them in the settings panel.
void applyPreferenceOptions(const platform::Engine& engine, const Options& options) {
    if (options.preferences.empty()) {
        return;
    }
    PreferencesStore& store = preferencesOf(engine);
    Preferences chosen = store.get();
    for (const auto& [key, value] : options.preferences) {
        applyPreference(chosen, key, value);
    }
    store.set(chosen);
}

int run(const Options& options) {
    platform::forgetUnusableXdgFolders();
    if (!std::filesystem::is_directory(options.assetsFolder / "Resources")) {
        std::cerr << "tilepaint: no assets folder at " << options.assetsFolder
                  << " (it must hold Resources/); give one with --assets DIR\n";
        return 2;
    }
    checkAssetFonts(options.assetsFolder);
    const std::filesystem::path dataFolder =
        options.dataFolder ? *options.dataFolder : defaultDataFolder();
    const auto dataFolderLock = holdDataFolder(dataFolder);
    auto services = options.headless ? platform::Services::forHeadless(dataFolder, options.editor)
                                     : platform::Services::forDesktop(dataFolder, options.editor);
    platform::catchTerminationSignals();
    platform::Resources resources(options.assetsFolder);
    platform::Engine engine(*services, resources);
    engine.setScreenSize(options.screenWidth, options.screenHeight);
    choosePreferencesFolder(engine, options);
    applyPreferenceOptions(engine, options);
    platform::installUiPointer(engine);
    // Before the menu is made, so that its catalogue shows the new pictures.
    importPhotoFiles(engine, options.imports);
    setUpGame(engine, {options.openPicture, options.vibrationTest});
    const std::unique_ptr<platform::Backend> backend = openBackend(options, engine, *services);
    return platform::FrameLoop(engine, *backend).run();
}

}  // namespace

int main(int argc, char** argv) {
    startTranslation(localeFolder());
    Options options;
    try {
        options =
            parseOptions(std::vector<std::string>(argv + 1, argv + argc), defaultAssetsFolder());
    } catch (const UsageError& error) {
        return reportUsageError(error);
    }
    if (options.help) {
        return printToStandardOutput(kUsage, "help");
    }
    if (options.version) {
        return printToStandardOutput(std::string("tilepaint ") + TILEPAINT_VERSION + "\n",
                                     "version");
    }
    try {
        return run(options);
    } catch (const GameSetupError& error) {
        std::cerr << "tilepaint: " << error.what() << "\n";
        return 2;
    } catch (const platform::BackendError& error) {
        std::cerr << "tilepaint: " << error.what() << "\n";
        return 2;
    } catch (const platform::MissingResourceError& error) {
        std::cerr << "tilepaint: missing resource: " << error.what() << "\n";
        return 2;
    } catch (const platform::PngError& error) {
        // Save files fall back and screenshots are script errors: what is left is an asset.
        std::cerr << "tilepaint: broken asset: " << error.what() << "\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "tilepaint: " << error.what() << "\n";
        return 1;
    }
}
