#pragma once

#include <string>

#include "platform/core/engine.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"

// A UI element with an image, centred at `centre` from its parent's lower-left corner.
inline platform::ObjectRef imageElement(platform::Engine& engine, const std::string& name,
                                        platform::ObjectRef parent, platform::Vec2 centre,
                                        platform::Vec2 size) {
    auto object = engine.createObject(name, parent);
    auto& rect = object->addComponent<platform::LayoutRect>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.size = size;
    rect.anchoredPosition = centre;
    object->addComponent<platform::UiImage>();
    return object;
}
