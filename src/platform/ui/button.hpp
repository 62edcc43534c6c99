#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/image/color.hpp"

namespace platform {

// A click event: listeners run in the order they were added.
class ClickEvent {
public:
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    void invoke() const;

private:
    std::vector<std::function<void()>> listeners_;
};

// A control that raises onClick when a press that began on it is released on it. While held,
// the element's UiImage is drawn with pressedTint multiplied in.
class Button : public ComponentOf<Button> {
public:
    ClickEvent onClick;
    Color pressedTint{0.8f, 0.8f, 0.8f, 1};
    bool interactable = true;
};

}  // namespace platform
