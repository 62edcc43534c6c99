/*
 * Moves a position towards a target like a damped spring, with the velocity kept by the caller.
 */
#include "platform/core/smoothing.hpp"

#include <algorithm>

namespace platform {

Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite: a time of 0 gives 20000.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - target;
    const Vec3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    Vec3 result = target + (change + temp) * e;

    // Passing the target would mean overshooting: stop exactly on it.
    if (dot(target - current, result - target) > 0) {
        result = target;
        velocity = {0, 0, 0};
    }
    return result;
}

}  // namespace platform
