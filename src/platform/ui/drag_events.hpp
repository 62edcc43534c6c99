#pragma once

#include "platform/core/component.hpp"
#include "platform/ui/event.hpp"

namespace platform {

// Drag events of a UI element, bound by the scene to methods (see bindMethod). A drag begins
// when a press on the element (or a child that takes the pointer) has moved a few pixels; then
// onDrag runs in every frame the pointer moves, and onEndDrag at the release. The handlers read
// the pointer and its movement from the engine's input.
//
// An element with passesPresses watches drags that start over it when no UI element takes the
// pointer there (its own image, if any, should not take it): the drag events run, and presses
// and the pointer still reach the world below, so one finger can both tap and drag there.
class DragEvents : public ComponentOf<DragEvents> {
public:
    static constexpr bool kPerFrame = false;  // drawn and hit by the UI passes
    bool passesPresses = false;
    Event onBeginDrag;
    Event onDrag;
    Event onEndDrag;
};

}  // namespace platform
