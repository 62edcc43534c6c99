#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/handle.hpp"
#include "platform/core/rect.hpp"
#include "platform/core/vec.hpp"

namespace platform {

class Engine;

// A button as automation sees it.
struct ButtonState {
    std::string path;  // object names from a scene root, joined by "/"
    bool active;       // its object is active in the hierarchy and the button enabled
    Rect rect;         // screen pixels from lower-left: x, y, width, height
};

// Every Button of the loaded scenes (inactive ones too), in hierarchy order. Lays out the
// canvases first, so the rectangles are where the next frame draws them.
std::vector<ButtonState> listButtons(const Engine& engine);

// The screen rectangle (pixels, origin lower-left) of a UI object with a LayoutRect below a
// canvas; none for anything else.
std::optional<Rect> screenRectOf(const Engine& engine, ObjectRef object);

// True when the topmost UI element under the point lies in a scroll view, so the mouse wheel
// scrolls it rather than zooming the world.
bool scrollViewAt(const Engine& engine, Vec2 screen);

}  // namespace platform
