/*
 * Plays one pulse on a tile. start notes the resting position and works out the peak size, then
 * each update scales the tile by a fixed factor and damps its position towards a target, first
 * growing, then shrinking.
 */
#include "colouring/tile_animation.hpp"

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/smoothing.hpp"

namespace {

// Applied per update whatever the frame time: from scale 1, passing a peak of 3 takes 12 updates.
constexpr float kGrowthPerFrame = 1.1f;
constexpr float kShrinkPerFrame = 0.9f;
constexpr float kPulseDepth = -5;  // towards the camera, so the tile shows above its neighbours
// The pulse grows with the zoom so that it stays visible when zoomed out.
constexpr float kSizeDivisor = 5;
constexpr float kSmallestPulse = 3;

}  // namespace

void TileAnimation::start() {
    startPos_ = sceneObject().position();
    endPos_ = {startPos_.x, startPos_.y, kPulseDepth};
    startScale_ = {1, 1, 1};
    // An orthographic size of 20 gives a peak of 4; a size of 10 gives 2, which is raised to 3.
    targetScale_ = startScale_ * (platform::Camera::main()->orthographicSize / kSizeDivisor);
    if (targetScale_.x < kSmallestPulse) {
        targetScale_ = {kSmallestPulse, kSmallestPulse, kSmallestPulse};
    }
    start_ = true;
}

void TileAnimation::update() {
    platform::SceneObject& tile = sceneObject();
    if (start_) {
        step(endPos_, kGrowthPerFrame);
        if (tile.localScale().x > targetScale_.x) {
            start_ = false;
        }
        return;
    }
    step(startPos_, kShrinkPerFrame);
    if (tile.localScale().x < 1) {
        // The last step lands below 1 and damping only approaches its target, so both are set
        // exactly.
        tile.setLocalScale(startScale_);
        tile.setPosition(startPos_);
        setEnabled(false);
    }
}

void TileAnimation::step(platform::Vec3 target, float factor) {
    platform::SceneObject& tile = sceneObject();
    const platform::Engine& engine = tile.engine();
    tile.setLocalScale(tile.localScale() * factor);
    tile.setPosition(platform::smoothDamp(tile.position(), target, vel_, engine.smoothDeltaTime(),
                                          engine.deltaTime()));
}
