/*
 * Converts positions between world units, screen pixels and viewport fractions, and lists enabled
 * cameras with the engine so that one can be found by tag. The conversions cache nothing: each
 * call reads the object's position, the viewport and the screen size afresh. Both world
 * conversions rest on pixelRect and pixelsPerUnit, so they undo each other only while those inputs
 * stay the same.
 */
#include "platform/core/camera.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.hpp"

namespace platform {

Ref<Camera> Camera::main() {
    Ref<Camera> found;
    Engine::current().cameras().forEach([&](Camera& camera) {
        // The walk cannot stop early, so found keeps later matches out. Removal moves the list's
        // last entry into the gap, so which of several tagged cameras wins can change.
        if (!found && camera.sceneObject().tag() == "MainCamera") {
            found = Ref<Camera>(camera.object(), &camera);
        }
    });
    return found;
}

void Camera::onEnable() {
    sceneObject().engine().cameras().add(*this);
}

void Camera::onDisable() {
    sceneObject().engine().cameras().remove(*this);
}

float Camera::halfHeight() const {
    if (orthographic) {
        return std::max(0.0001f, orthographicSize);
    }
    const float distanceToPicture = std::fabs(sceneObject().position().z);
    // Half the vertical angle in radians: 60 degrees gives about 0.524, and from z = -10 a half
    // height of about 5.77.
    const float halfAngle = fieldOfView * std::numbers::pi_v<float> / 360.0f;
    return std::max(0.0001f, distanceToPicture * std::tan(halfAngle));
}

Rect Camera::pixelRect() const {
    const Engine& engine = sceneObject().engine();
    const auto width = static_cast<float>(engine.screenWidth());
    const auto height = static_cast<float>(engine.screenHeight());
    return {viewport.x * width, viewport.y * height, viewport.width * width,
            viewport.height * height};
}

float Camera::pixelsPerUnit() const {
    // 1080 pixels over a half height of 5 give 108. Both floors matter: halfHeight() is never zero
    // here, and the scale stays above zero for screenToWorld to divide by.
    return std::max(1.0f, pixelRect().height) / (2 * halfHeight());
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    const Vec3 eye = sceneObject().position();
    const Rect view = pixelRect();
    const float scale = pixelsPerUnit();
    return {view.x + view.width / 2 + (world.x - eye.x) * scale,
            view.y + view.height / 2 + (world.y - eye.y) * scale, world.z - eye.z};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    const Vec3 eye = sceneObject().position();
    const Rect view = pixelRect();
    const float scale = pixelsPerUnit();
    return {eye.x + (screen.x - view.x - view.width / 2) / scale,
            eye.y + (screen.y - view.y - view.height / 2) / scale, eye.z + screen.z};
}

Vec3 Camera::viewportToScreen(Vec3 point) const {
    const Rect view = pixelRect();
    return {view.x + point.x * view.width, view.y + point.y * view.height, point.z};
}

Vec3 Camera::screenToViewport(Vec3 screen) const {
    const Rect view = pixelRect();
    auto fraction = [](float value, float origin, float extent) {
        return extent == 0.0f ? 0.0f : (value - origin) / extent;
    };
    return {fraction(screen.x, view.x, view.width), fraction(screen.y, view.y, view.height),
            screen.z};
}

}  // namespace platform
