#include "view/camera_control.hpp"

#include "colouring/game_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/smoothing.hpp"

namespace {

// A drag moves the camera only once the finger is more than this far from the anchor.
constexpr float kPanAnchorPixels = 15;
constexpr float kPixelsPerUnit = 20;
// The glide takes about this many frames, whatever the frame rate.
constexpr float kGlideFrames = 10;

}  // namespace

platform::Ref<CameraControl> CameraControl::cam;

void CameraControl::start() {
    cam = platform::Ref<CameraControl>(object(), this);
    target = sceneObject().position();
}

void CameraControl::update() {
    const platform::Engine& engine = sceneObject().engine();
    platform::SceneObject& camera = sceneObject();
    camera.setPosition(platform::smoothDamp(camera.position(), target, vel,
                                            kGlideFrames * engine.smoothDeltaTime(),
                                            engine.deltaTime()));
}

void CameraControl::DragStart() {
    // From the press, not from where the finger had moved far enough to begin a drag: the
    // first move already pans.
    mousePos = sceneObject().engine().input().primaryPressPosition();
}

void CameraControl::Drag() {
    const platform::Input& input = sceneObject().engine().input();
    if (input.touchCount() != 1 || GameUi::o->coloringType != ColoringType::click) {
        return;
    }
    const platform::Vec3 q = input.pointerPosition();
    if (platform::distance(mousePos, q) <= kPanAnchorPixels) {
        return;
    }
    target = target - (q - mousePos) * (1 / kPixelsPerUnit);
    mousePos = q;
}
