#pragma once

#include "platform/core/component.hpp"
#include "platform/core/vec.hpp"

// The pulse of a long-pressed tile: it grows towards the camera, shrinks back into place and
// then disables itself for good.
class TileAnimation : public platform::ComponentOf<TileAnimation> {
private:
    void start() override;
    void update() override;
    void step(platform::Vec3 target, float factor);

    platform::Vec3 startScale_;
    platform::Vec3 targetScale_;
    platform::Vec3 startPos_;
    platform::Vec3 endPos_;
    platform::Vec3 vel_;
    bool start_ = false;  // growing; shrinking once false
};
