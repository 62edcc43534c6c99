#include "colouring/colour_button.hpp"

#include <cmath>

#include "platform/core/scene_object.hpp"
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

platform::Color inkOn(platform::Color background) {
    const float luminance = 0.2126f * linear(background.r) + 0.7152f * linear(background.g) +
                            0.0722f * linear(background.b);
    // Contrast ratios against black, (L + 0.05) / 0.05, and white, 1.05 / (L + 0.05).
    const float againstBlack = (luminance + 0.05f) / 0.05f;
    const float againstWhite = 1.05f / (luminance + 0.05f);
    return againstBlack > againstWhite ? platform::Color::black() : platform::Color::white();
}

void showColourOnButton(platform::ObjectRef button, platform::Color colour) {
    button->component<platform::UiImage>().color = colour;
    const platform::Color ink = inkOn(colour);
    paintText(button->child(0), ink);
    paintText(button->child(1), ink);
    button->setActive(true);
}
