#pragma once

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/event.hpp"

namespace platform {

// A click event: listeners run in the order they were added.
class ClickEvent : public Event {};

// A control that raises onClick when a press that began on it is released on it, without a
// drag in between. While held, the element's UiImage is drawn with pressedTint multiplied in.
// The press lands on the topmost element that takes the pointer; the nearest Button on it or
// above it in the hierarchy receives the click.
class Button : public ComponentOf<Button> {
public:
    static constexpr bool kPerFrame = false;  // drawn and hit by the UI passes
    ClickEvent onClick;
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    bool interactable = true;

    Button() = default;
    // A copy is never pressed: the press belongs to the original.
    Button(const Button& other)
        : ComponentOf(other),
          onClick(other.onClick),
          pressedTint(other.pressedTint),
          interactable(other.interactable) {}

    // True while a press that began on this button is held over it.
    bool pressed() const { return pressed_; }

private:
    friend class UiPointerRouter;
    bool pressed_ = false;
};

}  // namespace platform
