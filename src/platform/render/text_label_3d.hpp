#pragma once

#include <cstdint>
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
    // First, in the four bytes the component's own fields leave free: every tile has a label.
    float characterSize = 1;
    std::string text;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Center;
    // The flags and the order in three bytes after the one-byte alignment, with the ink's square
    // after them: every tile's number is eight bytes smaller than with an int and two bools.
    bool bold : 1 = true;
    // Centres the ink of its glyphs on its position, both ways, on whole pixels, instead of
    // their advances and line: a number in the middle of its tile, single digits included.
    bool centreInk : 1 = false;
    std::int16_t sortingOrder = 0;
    // With centreInk, the side (world units, before the scale) of the square about its position
    // whose middle the ink is centred on, its edges on whole pixels as a plain sprite's are: the
    // middle of the tile as drawn. None centres on the position itself.
    float inkSquare = 0;
};

}  // namespace platform
