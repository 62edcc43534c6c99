#pragma once

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/enabled_list.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/rect.hpp"
#include "platform/core/vec.hpp"

namespace platform {

// The view onto the world, looking along +z from its object's position. Orthographic:
// orthographicSize is half the view's height in world units. Perspective: drawn as the
// orthographic view whose half height is what the field of view shows at z = 0, so the picture
// plane keeps its size and hit tests match what is drawn.
//
// The view fills the viewport, a rectangle of the screen in fractions (0..1, origin lower-left);
// the view's width follows from the viewport's aspect ratio.
class Camera : public ComponentOf<Camera> {
public:
    static constexpr bool kPerFrame = false;
    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;  // degrees, vertical
    Color backgroundColor = Color::white();
    Rect viewport{0, 0, 1, 1};

    // The first enabled camera on an active object tagged "MainCamera", or none.
    static Ref<Camera> main();

    // Half the view's height in world units.
    float halfHeight() const;
    // Screen pixels per world unit on the picture plane.
    float pixelsPerUnit() const;
    // The viewport in screen pixels (origin lower-left).
    Rect pixelRect() const;

    // Screen pixels (origin lower-left) and world units; z of a screen point is the distance
    // from the camera along its view.
    Vec3 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec3 screen) const;
    // Viewport points: (0, 0) the viewport's lower-left corner, (1, 1) its upper-right; z as
    // for screen points.
    Vec3 viewportToScreen(Vec3 viewport) const;
    Vec3 screenToViewport(Vec3 screen) const;
    Vec3 worldToViewport(Vec3 world) const { return screenToViewport(worldToScreen(world)); }
    Vec3 viewportToWorld(Vec3 point) const { return screenToWorld(viewportToScreen(point)); }

private:
    template <class>
    friend class EnabledList;
    void onEnable() override;
    void onDisable() override;
    ListPlace listed_;
};

}  // namespace platform
