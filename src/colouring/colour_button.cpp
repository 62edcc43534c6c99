/*
 * Paints colour buttons and picks ink that can be read on them. showColourOnButton() asks inkOn()
 * for black or white, which compares the contrast of each with the background, worked out from
 * relative luminance. scaleButtonFace() is separate and only resizes and moves the button's
 * children.
 */
#include "colouring/colour_button.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"

namespace {

float linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
}

void paintText(const platform::ObjectRef& element, platform::Color ink) {
    if (platform::Ref<platform::UiText> text = element->getComponent<platform::UiText>()) {
        text->color = ink;
    }
}

}  // namespace

float relativeLuminance(platform::Color colour) {
    return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
}

float contrastRatio(platform::Color a, platform::Color b) {
    const float la = relativeLuminance(a);
    const float lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

platform::Color inkOn(platform::Color background) {
    const platform::Color black = platform::Color::black();
    const platform::Color white = platform::Color::white();
    // On mid grey, luminance 0.214, black gives 0.264 / 0.05 = 5.3 and white 1.05 / 0.264 = 4.0,
    // so black is taken. A tie goes to white.
    return contrastRatio(black, background) > contrastRatio(white, background) ? black : white;
}

void scaleButtonFace(platform::ObjectRef button, float factor) {
    for (std::size_t i = 0; i < button->childCount(); ++i) {
        platform::SceneObject& part = *button->child(i);
        // Works on the current scale, so calls add up: a factor of 1 / 1.5 is undone by a later
        // call with 1.5.
        part.setLocalScale(part.localScale() * factor);
        if (platform::Ref<platform::LayoutRect> rect = part.getComponent<platform::LayoutRect>()) {
            rect->anchoredPosition = rect->anchoredPosition * factor;
        }
    }
}

void showColourOnButton(platform::ObjectRef button, platform::Color colour) {
    button->component<platform::UiImage>().color = colour;
    const platform::Color ink = inkOn(colour);
    // The number, the mark and the count of tiles left, all on the colour.
    for (std::size_t i = 0; i < button->childCount(); ++i) {
        paintText(button->child(i), ink);
    }
    button->setActive(true);
}
