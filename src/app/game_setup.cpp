/*
 * Connects the game to the engine at start-up and gathers its state for snapshots. setUpGame
 * mounts the player's pictures and sets up the drop listener before it registers the scene
 * builders, and loads the menu last, since that load needs the list. A bad picture address or a
 * data folder in use becomes a GameSetupError.
 */
#include "app/game_setup.hpp"

#include <memory>

#include "app/photo_drops.hpp"
#include "app/photo_imports.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/services.hpp"
#include "preferences/preferences.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/colouring_snapshot.hpp"
#include "scenes/detail_picker.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/menu_snapshot.hpp"
#include "scenes/night_look.hpp"
#include "scenes/open_picture.hpp"
#include "scenes/vibration_panel.hpp"
#include "store/category.hpp"

void setUpGame(platform::Engine& engine, const StartRequest& request) {
    std::optional<PictureAddress> picture;
    if (request.openPicture) {
        // Parsed before the engine is touched, so a refused address leaves nothing half set up.
        try {
            picture = parsePictureAddress(*request.openPicture);
        } catch (const OpenPictureError& error) {
            throw GameSetupError(error.what());
        }
    }
    // The player's own pictures are read from the data folder as the built-in ones are.
    engine.resources().mountFiles(kOwnPictureFolder, engine.services().files());
    listenForDroppedPhotos(engine);
    if (request.vibrationTest) {
        showVibrationTest(engine);
    }
    // The first menu of the run carries out a --open request; later ones are the player's.
    auto pending = std::make_shared<std::optional<PictureAddress>>(picture);
    // Copies of this callback share one request, so clearing it once it is opened holds for them
    // all, and a later menu load finds it empty.
    engine.setBuildList({[pending](platform::Engine& scene) {
                             setUpMenuScene(scene);
                             if (*pending) {
                                 openFromMenu(scene, **pending);
                                 pending->reset();
                             }
                         },
                         setUpColouringScene});
    engine.loadScene(kMenuSceneIndex);
}

platform::DataFolderLock holdDataFolder(const std::filesystem::path& folder) {
    try {
        // Only the folder being in use is translated; other failures pass through unchanged.
        return platform::DataFolderLock(folder);
    } catch (const platform::DataFolderInUseError& error) {
        throw GameSetupError(error.what());
    }
}

void addGameState(nlohmann::json& snapshot) {
    const platform::Engine& engine = platform::Engine::current();
    snapshot["manager"] = managerSnapshot(engine);
    snapshot["catalogue"] = catalogueSnapshot(engine);
    const platform::Ref<DetailPicker> picker = keptDetailPicker();
    // Without a picker the key is still written, as JSON null.
    snapshot["detailPicker"] = picker ? picker->state() : nlohmann::json(nullptr);
    snapshot["colouring"] = colouringSnapshot(engine);
    snapshot["preferences"] = preferencesJson(preferencesOf(engine).get());
    snapshot["look"] = lookSnapshot(engine);
    snapshot["import"] = importSnapshot(engine);
}
