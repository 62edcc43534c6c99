#pragma once

#include "platform/core/camera.hpp"
#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

// Two-finger zoom of the colouring scene's camera. Far out the tile view (tiles, border tiles,
// number labels) gives way to the whole-picture view, a single sprite of the progress image,
// which is saved on the way; a white overlay fades in around the size where the views change.
class PinchZoom : public platform::ComponentOf<PinchZoom> {
public:
    // Orthographic size at which the two views change over, and the zoom's limits.
    static constexpr float kDetailSize = 70;
    static constexpr float kMinSize = 5;
    static constexpr float kMaxSize = 200;

    platform::Ref<platform::Camera> cam;
    float perspectiveZoomSpeed = 0.5f;  // field-of-view degrees per pixel of finger distance
    float orthoZoomSpeed = 0.5f;        // orthographic size per pixel of finger distance

    // One frame: the pinch, when exactly two fingers are down (unless their distance is past
    // what a float holds), then the fade. Touches change the size by orthoZoomSpeed times the
    // change of their distance; the two fingers of a zoom asked for without touches (the
    // desktop's wheel, trackpad and keys) scale it by the ratio of their distances instead.
    void pinchZoomFun();
    // Sets the orthographic size, clamped to the zoom's limits, and changes the view when it
    // crosses the detail size; a size that is not a number leaves the camera as it is. The pinch
    // and the way back to the whole picture both zoom through here.
    void zoomTo(float size);

    bool showsNumbers() const { return showNumber; }
    platform::Color fade() const { return fadingColor; }

private:
    void start() override;
    void update() override;
    // The pinch's change of the fingers' distance, in pixels (closer is positive), applied.
    void zoomBy(float change);
    void showTiles();
    void showWholePicture();
    void updateFade();

    bool showNumber = false;  // the tile view shows
    platform::Color fadingColor{1, 1, 1, 0};
};
