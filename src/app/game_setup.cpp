#include "app/game_setup.hpp"

#include "app/demo_scene.hpp"
#include "platform/core/engine.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/colouring_snapshot.hpp"
#include "scenes/open_picture.hpp"
#include "scenes/vibration_panel.hpp"

namespace {

// Until the catalogue is there to choose from, the game starts on this picture.
constexpr const char* kFirstPicture = "1/0";

}  // namespace

void setUpGame(platform::Engine& engine, const StartRequest& request) {
    // The demo scene stands at build index 0, where the catalogue's menu will go.
    engine.setBuildList({setUpDemoScene, setUpColouringScene});
    if (request.vibrationTest) {
        showVibrationTest(engine);
    }
    if (request.demo) {
        engine.loadScene(0);
        return;
    }
    try {
        openPicture(engine, request.openPicture.value_or(kFirstPicture));
    } catch (const OpenPictureError& error) {
        throw GameSetupError(error.what());
    }
}

void addGameState(nlohmann::json& snapshot) {
    const platform::Engine& engine = platform::Engine::current();
    snapshot["manager"] = managerSnapshot(engine);
    snapshot["catalogue"] = nullptr;
    snapshot["colouring"] = colouringSnapshot(engine);
}
