/*
 * Fits the reference size to the screen with one uniform scale, the smaller of the two axis
 * ratios, and applies it to the canvas's object. A canvas is listed only while enabled.
 */
#include "platform/ui/canvas.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/ui/ui_layout.hpp"

namespace platform {

float Canvas::scaleFor(int screenWidth, int screenHeight) {
    return std::min(static_cast<float>(screenWidth) / kReference.x,
                    static_cast<float>(screenHeight) / kReference.y);
}

// Needs a screen with both sides above zero, as it divides by the scale. At 1080 x 2400 the ratios
// are 2 and 2.5, so the scale is 2 and the size 540 x 1200.
Vec2 Canvas::sizeFor(int screenWidth, int screenHeight) {
    const float scale = scaleFor(screenWidth, screenHeight);
    return {static_cast<float>(screenWidth) / scale, static_cast<float>(screenHeight) / scale};
}

void Canvas::placeOnScreen() {
    const Engine& engine = sceneObject().engine();
    const float scale = scaleFor(engine.screenWidth(), engine.screenHeight());
    sceneObject().setLocalPosition({static_cast<float>(engine.screenWidth()) / 2,
                                    static_cast<float>(engine.screenHeight()) / 2, 0});
    sceneObject().setLocalScale({scale, scale, 1});
}

void Canvas::onEnable() {
    listCanvas(*this);
}

void Canvas::onDisable() {
    unlistCanvas(*this);
}

void layOutCanvases(const Engine& engine) {
    layOutEveryUiElement(engine);
}

}  // namespace platform
