#pragma once

#include <string>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/text_alignment.hpp"

namespace platform {

enum class UiFont { Regular, Bold, Icons };

// UI text inside the element's rectangle; fontSize in canvas units.
class UiText : public ComponentOf<UiText> {
public:
    static constexpr bool kPerFrame = false;  // drawn and hit by the UI passes
    std::string text;
    UiFont font = UiFont::Regular;
    float fontSize = 28;
    Color color = Color::black();
    TextAlignment alignment = TextAlignment::Center;
};

}  // namespace platform
