#pragma once

#include <functional>
#include <string>

#include "platform/core/color.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/vec.hpp"
#include "platform/ui/ui_text.hpp"

namespace platform {
class Engine;
}

// Small steps of building a scene's UI in code, as a scene editor would lay it out.
namespace ui_parts {

// An element of a fixed size whose pivot sits at one point of its parent (anchor and pivot
// alike), offset from it.
platform::ObjectRef pinned(platform::Engine& engine, const std::string& name,
                           platform::ObjectRef parent, platform::Vec2 at, platform::Vec2 size,
                           platform::Vec2 offset = {});
// An element spanning its parent between two anchor points, inset by `inset` (left, bottom)
// and `insetEnd` (right, top).
platform::ObjectRef spanning(platform::Engine& engine, const std::string& name,
                             platform::ObjectRef parent, platform::Vec2 from, platform::Vec2 to,
                             platform::Vec2 inset = {}, platform::Vec2 insetEnd = {});
// A plain or rounded coloured fill of the element.
void fill(platform::ObjectRef target, platform::Color colour, float cornerRadius = 0);
// Text centred in a new child element of that size.
platform::ObjectRef text(platform::Engine& engine, const std::string& name,
                         platform::ObjectRef parent, platform::Vec2 size, platform::Vec2 offset,
                         const std::string& words, float fontSize, platform::Color ink,
                         platform::UiFont font = platform::UiFont::Regular);
// Makes the element a button with this action.
void clickable(platform::ObjectRef target, std::function<void()> action);
// A hidden dark pill of white words near the bottom of `root`, `raised` above it, that hides
// itself a few seconds after it is shown.
platform::ObjectRef timedNotice(platform::Engine& engine, const std::string& name,
                                platform::ObjectRef root, const std::string& words, float fontSize,
                                float raised);

}  // namespace ui_parts
