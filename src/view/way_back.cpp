/*
 * Glides the camera to a given framing and detects the input that asks for the whole picture. The
 * work is split: the position goes into CameraControl's target, which that component follows by
 * itself, while the size is smoothed here and applied through PinchZoom::zoomTo. gliding()
 * therefore speaks of the size alone. Hint and PictureFinish start their glides through the same
 * state, so a new glide replaces the goal of a running one.
 */
#include "view/way_back.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/hit_area.hpp"
#include "platform/core/smoothing.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "store/open_picture.hpp"
#include "view/camera_control.hpp"
#include "view/picture_framing.hpp"
#include "view/pinch_zoom.hpp"

namespace {

// As the pan's glide: about ten frames.
constexpr float kGlideFrames = 10;
// Smoothing closes in on its goal ever more slowly, so within this distance the size jumps to the
// goal and the glide can end.
constexpr float kSizeSettled = 0.01f;

}  // namespace

void WayBack::ShowWholePicture() {
    const platform::Engine& engine = sceneObject().engine();
    const platform::Texture& picture = openPictureOf(engine).colouredTexture();
    glideTo(wholePictureFraming(
        {picture.width(), picture.height(), engine.screenWidth(), engine.screenHeight(),
         pictureBand(engine.screenWidth(), engine.screenHeight(), bottomUnits, topUnits),
         CameraControl::cam->target.z}));
}

void WayBack::glideTo(const Framing& framing) {
    CameraControl::cam->target = framing.position;
    sizeGoal_ = framing.size;
    sizeVelocity_ = {};
    gliding_ = true;
}

void WayBack::update() {
    const platform::Input& input = sceneObject().engine().input();
    if (input.keyPressedThisFrame(platform::Key::Home) || doubleTappedEmptySpace()) {
        ShowWholePicture();
    }
    if (gliding_) {
        glide();
        sceneObject().engine().requestFrame();  // the camera's size changes as it glides
    }
}

bool WayBack::doubleTappedEmptySpace() {
    const platform::Engine& engine = sceneObject().engine();
    const platform::Input& input = engine.input();
    if (!input.primaryPressedThisFrame() || input.touchCount() != 1) {
        return false;
    }
    const platform::Vec3 at = input.pointerPosition();
    // A tap on a tile or control also forgets the tap before it, so empty, tile, empty is no
    // double tap.
    if (platform::HitArea::topmostUnderPointer(engine) ||
        platform::uiElementAt(engine, {at.x, at.y})) {
        lastTapTime_ = -1;
        return false;
    }
    // The limit is in canvas units and the pointer in pixels: at a canvas scale of 2, 40 units
    // allow 80 pixels between the taps.
    const float near =
        kDoubleTapUnits * platform::Canvas::scaleFor(engine.screenWidth(), engine.screenHeight());
    const bool second = lastTapTime_ >= 0 && engine.time() - lastTapTime_ <= kDoubleTapSeconds &&
                        platform::distance(at, lastTapAt_) <= near;
    // A completed pair is forgotten, so a third quick tap counts as a first one: taps at 1.0, 1.3
    // and 1.5 seconds trigger once, at 1.3.
    lastTapTime_ = second ? -1 : engine.time();
    lastTapAt_ = at;
    return second;
}

void WayBack::glide() {
    const platform::Engine& engine = sceneObject().engine();
    // The desktop's zoom arrives as two touches too and ends the glide as well. Only the size
    // stops; the camera still moves to the target position.
    if (engine.input().touchCount() >= 2) {
        gliding_ = false;  // the player zooms
        return;
    }
    const float size = zoom->cam->orthographicSize;
    const platform::Vec3 next =
        platform::smoothDamp({size, 0, 0}, {sizeGoal_, 0, 0}, sizeVelocity_,
                             kGlideFrames * engine.smoothDeltaTime(), engine.deltaTime());
    const bool settled = std::abs(next.x - sizeGoal_) < kSizeSettled;
    zoom->zoomTo(settled ? sizeGoal_ : next.x);
    gliding_ = !settled;
}
