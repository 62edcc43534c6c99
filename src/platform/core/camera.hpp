#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/vec.hpp"
#include "platform/image/color.hpp"

namespace platform {

// The view onto the world. Orthographic: orthographicSize is half the view's height in world
// units. Perspective: drawn as the orthographic view whose half height is what the field of view
// shows at z = 0, so the picture plane keeps its size and hit tests match what is drawn.
class Camera : public ComponentOf<Camera> {
public:
    bool orthographic = true;
    float orthographicSize = 5;
    float fieldOfView = 60;  // degrees, vertical
    Color backgroundColor = Color::white();

    // The first active camera on an object tagged "MainCamera", or none.
    static Ref<Camera> main();

    // Half the view's height in world units.
    float halfHeight() const;
    // Screen pixels (origin lower-left) and world units; z of a screen point is the distance
    // from the camera along its view.
    Vec3 worldToScreen(Vec3 world) const;
    Vec3 screenToWorld(Vec3 screen) const;
    // Viewport (0..1 across the screen) to screen pixels.
    Vec3 viewportToScreen(Vec3 viewport) const;
};

}  // namespace platform
