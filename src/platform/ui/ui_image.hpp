#pragma once

#include <memory>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

namespace platform {

class Sprite;

enum class FillMethod { None, Horizontal, Radial360 };

// A UI image: its sprite (or a plain rectangle without one) filling the element's rectangle,
// tinted. fillAmount (0..1) shows part of it, from the left or clockwise from the top.
class UiImage : public ComponentOf<UiImage> {
public:
    static constexpr bool kPerFrame = false;  // drawn and hit by the UI passes
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool rounded = false;     // draws a rounded rectangle (no sprite)
    float cornerRadius = 16;  // canvas units, for a rounded rectangle
    bool takesPointer = true;
};

}  // namespace platform
