#include "platform/ui/fill_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

FillVertex at(Rect rect, Vec2 uv) {
    return {{rect.x + uv.x * rect.width, rect.y + uv.y * rect.height}, uv};
}

// The point of the square [-1, 1]² hit by the ray from its centre at `angle` clockwise from
// straight up, in 0..1 coordinates.
Vec2 boundaryPoint(float angle) {
    const float dx = std::sin(angle);
    const float dy = std::cos(angle);
    const float reach = 1 / std::max(std::fabs(dx), std::fabs(dy));
    return {(dx * reach + 1) / 2, (dy * reach + 1) / 2};
}

}  // namespace

void horizontalFill(Rect rect, float amount, std::vector<FillVertex>& out) {
    const float shown = std::clamp(amount, 0.0f, 1.0f);
    if (shown <= 0) {
        return;
    }
    const FillVertex a = at(rect, {0, 0});
    const FillVertex b = at(rect, {shown, 0});
    const FillVertex c = at(rect, {shown, 1});
    const FillVertex d = at(rect, {0, 1});
    out.insert(out.end(), {a, b, c, a, c, d});
}

void radialFill(Rect rect, float amount, std::vector<FillVertex>& out) {
    const float shown = std::clamp(amount, 0.0f, 1.0f);
    if (shown <= 0) {
        return;
    }
    constexpr float kTurn = 2 * std::numbers::pi_v<float>;
    const float end = shown * kTurn;
    const FillVertex centre = at(rect, {0.5f, 0.5f});
    // The outline from the top centre, through each corner the sector passes, to its end.
    FillVertex previous = at(rect, {0.5f, 1});
    for (int corner = 0; corner < 4; ++corner) {
        const float cornerAngle = (0.125f + 0.25f * static_cast<float>(corner)) * kTurn;
        if (cornerAngle >= end) {
            break;
        }
        const FillVertex next = at(rect, boundaryPoint(cornerAngle));
        out.insert(out.end(), {centre, previous, next});
        previous = next;
    }
    const FillVertex last = shown >= 1 ? at(rect, {0.5f, 1}) : at(rect, boundaryPoint(end));
    out.insert(out.end(), {centre, previous, last});
}

}  // namespace platform
