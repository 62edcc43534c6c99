#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace platform {

// A vertical scroll view on a UI element (the view): its content, a LayoutRect below it, moves
// up and down under a drag, glides on after the release and slows down, and stops at the
// ends: the content's top never comes below the view's top, nor its bottom above the view's
// bottom (a content shorter than the view stays at the top). The mouse wheel scrolls it. What
// lies outside the view is not drawn and takes no pointer.
//
// The content's local position is in the units of its parent; its world y is in screen pixels
// (see Canvas).
class ScrollView : public ComponentOf<ScrollView> {
public:
    ObjectRef content;
    bool inertia = true;
    // The part of the gliding speed left after one second.
    float decelerationRate = 0.135f;
    // Canvas units moved by one wheel step.
    float wheelStep = 60;

    // Canvas units a second, positive moving the content up.
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    // Driven by the UI's pointer handling: a drag's start, its movement this frame in screen
    // pixels (called every frame of the drag, 0 when the finger holds still), its end.
    void beginDrag();
    void dragBy(float screenPixels);
    void endDrag();
    void scrollBy(float wheelSteps);

private:
    void update() override;
    // Moves the content's local y by `units`, keeping it between the ends; true when an end
    // stopped it.
    bool moveContent(float units);
    float screenToContentUnits(float screenPixels) const;

    bool dragging_ = false;
    float velocity_ = 0;
};

}  // namespace platform
