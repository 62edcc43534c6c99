#include "view/pinch_zoom.hpp"

#include <algorithm>
#include <cmath>

#include "colouring/game_ui.hpp"
#include "colouring/progress_save.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/log.hpp"
#include "store/open_picture.hpp"

namespace {

constexpr float kMinFieldOfView = 0.1f;
constexpr float kMaxFieldOfView = 179.9f;
// The fade: densest at the detail size, gone 10 units further out and about 15 units further in.
constexpr float kFadeOutSize = 80;
constexpr float kFadeOutSlope = 0.035f;
constexpr float kFadeInSlope = 0.066f;

float gap(platform::Vec2 a, platform::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void PinchZoom::start() {
    fadingColor = GameUi::o->tileLook.paper;
    fadingColor.a = 0;
    GameUi::o->FadingAnimation->color = fadingColor;
}

void PinchZoom::update() {
    pinchZoomFun();
}

void PinchZoom::pinchZoomFun() {
    const platform::Input& input = sceneObject().engine().input();
    if (input.touchCount() == 2) {
        const platform::Touch& touchZero = input.touch(0);
        const platform::Touch& touchOne = input.touch(1);
        const platform::Vec2 touchZeroPrev = touchZero.position - touchZero.deltaPosition;
        const platform::Vec2 touchOnePrev = touchOne.position - touchOne.deltaPosition;
        const float prevDistance = gap(touchZeroPrev, touchOnePrev);
        const float distance = gap(touchZero.position, touchOne.position);
        const float change = prevDistance - distance;
        if (touchZero.zoomRequest && touchOne.zoomRequest && cam->orthographic) {
            // The desktop's zoom (wheel, trackpad, keys) scales the size by the ratio of the
            // fingers' distances, so each notch or press zooms by the same factor at every size.
            const float ratio = prevDistance / distance;
            if (std::isfinite(ratio) && ratio > 0) {
                zoomTo(cam->orthographicSize * ratio);
            }
        } else if (std::isfinite(change)) {
            // Fingers so far apart that their distance runs out of numbers zoom nothing: the
            // sizes stay numbers.
            zoomBy(change);
        }
    }
    updateFade();
}

void PinchZoom::zoomBy(float change) {
    if (cam->orthographic) {
        zoomTo(cam->orthographicSize + change * orthoZoomSpeed);
        return;
    }
    cam->fieldOfView += change * perspectiveZoomSpeed;
    // The camera on this component's own object bounds the view; in the scene that is the
    // zoomed camera itself.
    const float own = sceneObject().component<platform::Camera>().fieldOfView;
    cam->fieldOfView = std::clamp(own, kMinFieldOfView, kMaxFieldOfView);
}

void PinchZoom::zoomTo(float size) {
    if (std::isnan(size)) {
        return;
    }
    cam->orthographicSize = std::clamp(size, kMinSize, kMaxSize);
    if (!showNumber && cam->orthographicSize < kDetailSize) {
        showTiles();
    } else if (showNumber && cam->orthographicSize > kDetailSize) {
        showWholePicture();
    }
}

void PinchZoom::showTiles() {
    GameUi& ui = *GameUi::o;
    showNumber = true;
    ui.linedTiles->setActive(true);
    ui.image->setActive(false);
    ui.tilesParent->setActive(true);
    ui.numberParent->setActive(true);
    sceneObject().engine().log().write("zoooooommmmm");
}

void PinchZoom::showWholePicture() {
    platform::Engine& engine = sceneObject().engine();
    const OpenPicture& open = openPictureOf(engine);
    if (open.category == nullptr) {
        return;
    }
    GameUi& ui = *GameUi::o;
    const std::optional<ProgressImage> saved =
        saveOpenPicture(engine, open.progressTexture(), DecodeFrom::WrittenBytes);
    if (!saved) {
        return;
    }
    ui.image->component<platform::SpriteRenderer>().sprite =
        surroundedPicture(ui.tileLook, saved->sprite);
    ui.linedTiles->setActive(false);
    ui.image->setActive(true);
    ui.tilesParent->setActive(false);
    ui.numberParent->setActive(false);
    showNumber = false;
}

void PinchZoom::updateFade() {
    const float s = cam->orthographicSize;
    if (s >= kFadeOutSize) {
        return;
    }
    // The fade is the tiles' paper, whichever look shows.
    const platform::Color paper = GameUi::o->tileLook.paper;
    fadingColor = {paper.r, paper.g, paper.b,
                   s > kDetailSize ? (kFadeOutSize - s) * kFadeOutSlope
                                   : 1 - (kDetailSize - s) * kFadeInSlope};
    GameUi::o->FadingAnimation->color = fadingColor;
}
