#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/vec.hpp"

// One-finger pan of the colouring scene's camera, the component on the camera itself. A drag
// over the picture moves `target` the other way, 1 world unit per 20 pixels of finger travel in
// steps of more than 15 pixels; every frame the camera glides towards `target` with a
// critically damped smoothing that takes about ten frames.
class CameraControl : public platform::ComponentOf<CameraControl> {
public:
    platform::Vec3 target;  // world position the camera moves towards

    static platform::Ref<CameraControl> cam;

    // Bound to the start of a drag over the picture: where the finger went down becomes the
    // anchor.
    void DragStart();
    // Bound to the moves of that drag: pans with one finger in the click mode only.
    void Drag();

    platform::Vec3 velocity() const { return vel; }

private:
    void start() override;
    void update() override;

    platform::Vec3 mousePos;  // screen pixels at the drag's press or its last pan step
    platform::Vec3 vel;       // the smoothing's velocity, carried from frame to frame
};
