#pragma once

#include <cstddef>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/vec.hpp"

namespace platform {

class Engine;

// A rectangle in the object's local units that catches presses and the pointer. The object's
// components receive the press-begins and pointer-over callbacks.
class HitArea : public ComponentOf<HitArea> {
public:
    static constexpr bool kPerFrame = false;
    Vec2 center;
    Vec2 size{1, 1};

    HitArea() = default;
    // A copy starts outside the engine's list of enabled hit areas.
    HitArea(const HitArea& other) : ComponentOf(other), center(other.center), size(other.size) {}

    bool contains(Vec2 world) const;
    // The hit area under the pointer nearest the camera (smallest z), through the main camera.
    static Ref<HitArea> topmostUnderPointer(const Engine& engine);

private:
    friend class Engine;
    // Enabled hit areas on active objects are listed in the engine, so finding the one under
    // the pointer does not walk every component of the scene each frame.
    void onEnable() override;
    void onDisable() override;
    static constexpr std::size_t kUnlisted = static_cast<std::size_t>(-1);
    std::size_t listed_ = kUnlisted;
};

}  // namespace platform
