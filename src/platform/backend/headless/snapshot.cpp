#include "platform/backend/headless/snapshot.hpp"

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/ui_system.hpp"

namespace platform {

namespace {

nlohmann::json cameraState() {
    Ref<Camera> camera = Camera::main();
    if (!camera) {
        return nullptr;
    }
    const Vec3 at = camera->sceneObject().position();
    return {{"x", at.x},
            {"y", at.y},
            {"z", at.z},
            {"orthographic", camera->orthographic},
            {"size", camera->orthographicSize},
            {"fov", camera->fieldOfView}};
}

nlohmann::json buttonStates(const Engine& engine) {
    nlohmann::json list = nlohmann::json::array();
    for (const ButtonState& button : listButtons(engine)) {
        list.push_back(
            {{"path", button.path},
             {"active", button.active},
             {"rect", {button.rect.x, button.rect.y, button.rect.width, button.rect.height}}});
    }
    return list;
}

}  // namespace

nlohmann::json engineSnapshot(const Engine& engine) {
    Services& services = engine.services();
    nlohmann::json settings = nlohmann::json::object();
    for (const auto& [key, value] : services.settings().all()) {
        settings[key] = value;
    }
    return {{"frame", engine.frameCount()},
            {"time", engine.time()},
            {"scene", engine.activeSceneIndex()},
            {"settings", settings},
            {"log", services.log().lines()},
            {"files", services.files().listDataFolder()},
            {"camera", cameraState()},
            {"buttons", buttonStates(engine)}};
}

}  // namespace platform
