#pragma once

#include <string>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/text_alignment.hpp"

namespace platform {

// Text drawn in the world at its object's position: characterSize is the height of a line in
// world units before the object's scale.
class TextLabel3D : public ComponentOf<TextLabel3D> {
public:
    static constexpr bool kPerFrame = false;
    std::string text;
    float characterSize = 1;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Center;
    bool bold = true;
    // Centres the ink of its glyphs on its position, both ways, on whole pixels, instead of
    // their advances and line: a number in the middle of its tile, single digits included.
    bool centreInk = false;
    int sortingOrder = 0;
};

}  // namespace platform
