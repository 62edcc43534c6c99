#include "platform/core/camera.hpp"

#include <cmath>
#include <numbers>

#include "platform/core/engine.hpp"

namespace platform {

Ref<Camera> Camera::main() {
    for (const ObjectRef& object : Engine::current().findWithTag("MainCamera")) {
        Ref<Camera> camera = object->getComponent<Camera>();
        if (camera && camera->enabled()) {
            return camera;
        }
    }
    return nullptr;
}

float Camera::halfHeight() const {
    if (orthographic) {
        return orthographicSize;
    }
    const float distanceToPicture = std::fabs(sceneObject().position().z);
    const float halfAngle = fieldOfView * std::numbers::pi_v<float> / 360.0f;
    return std::max(0.0001f, distanceToPicture * std::tan(halfAngle));
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    const Engine& engine = sceneObject().engine();
    const Vec3 eye = sceneObject().position();
    const float pixelsPerUnit = static_cast<float>(engine.screenHeight()) / (2 * halfHeight());
    return {static_cast<float>(engine.screenWidth()) / 2 + (world.x - eye.x) * pixelsPerUnit,
            static_cast<float>(engine.screenHeight()) / 2 + (world.y - eye.y) * pixelsPerUnit,
            world.z - eye.z};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    const Engine& engine = sceneObject().engine();
    const Vec3 eye = sceneObject().position();
    const float unitsPerPixel = (2 * halfHeight()) / static_cast<float>(engine.screenHeight());
    return {eye.x + (screen.x - static_cast<float>(engine.screenWidth()) / 2) * unitsPerPixel,
            eye.y + (screen.y - static_cast<float>(engine.screenHeight()) / 2) * unitsPerPixel,
            eye.z + screen.z};
}

Vec3 Camera::viewportToScreen(Vec3 viewport) const {
    const Engine& engine = sceneObject().engine();
    return {viewport.x * static_cast<float>(engine.screenWidth()),
            viewport.y * static_cast<float>(engine.screenHeight()), viewport.z};
}

}  // namespace platform
