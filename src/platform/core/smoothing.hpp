#pragma once

#include "platform/core/vec.hpp"

namespace platform {

// One critically damped smoothing step of `current` towards `target`, carrying `velocity` from
// step to step. A step that would pass the target stops on it with zero velocity.
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);

}  // namespace platform
