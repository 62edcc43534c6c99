#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/vec.hpp"
#include "view/picture_framing.hpp"

class PinchZoom;

// The way back to the whole picture, since a pan has no limit: a double tap on empty space
// (neither a tile nor a control), or Home on the desktop, glides the camera back to where all of
// the picture shows. The size glides with the position and zooms through PinchZoom, so the
// views change over as for a pinch; a pinch of the player's own ends the glide.
class WayBack : public platform::ComponentOf<WayBack> {
public:
    static constexpr float kDoubleTapSeconds = 0.35f;
    static constexpr float kDoubleTapUnits = 40;  // canvas units between the two taps

    platform::Ref<PinchZoom> zoom;
    // Canvas units the UI takes at the screen's bottom and top, off the picture.
    float bottomUnits = 0;
    float topUnits = 0;

    // Starts the glide back.
    void ShowWholePicture();
    // Glides the camera's position and size to the framing, the same way.
    void glideTo(const Framing& framing);
    // Until the size has arrived, or the player's pinch took over.
    bool gliding() const { return gliding_; }

private:
    void update() override;
    bool doubleTappedEmptySpace();
    void glide();

    bool gliding_ = false;
    float sizeGoal_ = 0;
    platform::Vec3 sizeVelocity_;
    double lastTapTime_ = -1;
    platform::Vec3 lastTapAt_;
};
