#include "app/game_setup.hpp"

#include "app/demo_scene.hpp"
#include "platform/core/engine.hpp"

void setUpGame(platform::Engine& engine, const std::optional<std::string>& openPicture) {
    if (openPicture) {
        throw GameSetupError("--open needs the colouring scene, which this build does not have");
    }
    engine.setBuildList({setUpDemoScene});
    engine.loadScene(0);
}

void addGameState(nlohmann::json& snapshot) {
    snapshot["manager"] = nullptr;
    snapshot["catalogue"] = nullptr;
    snapshot["colouring"] = nullptr;
}
