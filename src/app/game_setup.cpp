#include "app/game_setup.hpp"

#include "app/demo_scene.hpp"
#include "platform/core/engine.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/colouring_snapshot.hpp"
#include "scenes/open_picture.hpp"

void setUpGame(platform::Engine& engine, const std::optional<std::string>& openPicture) {
    engine.setBuildList({setUpDemoScene, setUpColouringScene});
    if (openPicture) {
        try {
            ::openPicture(engine, *openPicture);
        } catch (const OpenPictureError& error) {
            throw GameSetupError(error.what());
        }
        return;
    }
    engine.loadScene(0);
}

void addGameState(nlohmann::json& snapshot) {
    const platform::Engine& engine = platform::Engine::current();
    snapshot["manager"] = managerSnapshot(engine);
    snapshot["catalogue"] = nullptr;
    snapshot["colouring"] = colouringSnapshot(engine);
}
