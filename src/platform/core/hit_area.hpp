#pragma once

#include "platform/core/component.hpp"
#include "platform/core/enabled_list.hpp"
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

    bool contains(Vec2 world) const;
    // The hit area under the pointer nearest the camera (smallest z), through the main camera.
    static Ref<HitArea> topmostUnderPointer(const Engine& engine);

private:
    void onEnable() override;
    void onDisable() override;
    ListPlace listed_;
};

}  // namespace platform
