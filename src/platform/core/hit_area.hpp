#pragma once

#include <cstdint>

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

    Vec2 center() const;
    Vec2 size() const;
    // Through these only: the engine's grid of hit areas learns that the area changed.
    void setCenter(Vec2 center);
    void setSize(Vec2 size);

    // The world rectangle's centre and half its width and height.
    struct WorldRect {
        Vec2 center;
        Vec2 half;
    };
    WorldRect worldRect() const;
    bool contains(Vec2 world) const;
    // The hit area under the pointer nearest the camera (smallest z), through the main camera;
    // of two at the same depth, the one enabled first (as the engine lists them).
    static Ref<HitArea> topmostUnderPointer(const Engine& engine);
    // The same at a world point.
    static Ref<HitArea> topmostAt(const Engine& engine, Vec2 world);

private:
    friend class HitAreaGrid;
    template <class>
    friend class EnabledList;
    void onEnable() override;
    void onDisable() override;
    void setShape(Vec2 center, Vec2 size);

    // The centre and size, as their number in the program's list of the shapes areas have
    // been given: 0 is the unit square on the origin, which every tile keeps, so its area
    // takes four bytes for them instead of sixteen.
    std::uint32_t shape_ = 0;
    ListPlace listed_;
    ListPlace gridPlace_;
};

}  // namespace platform
