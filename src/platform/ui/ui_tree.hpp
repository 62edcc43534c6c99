#pragma once

#include <functional>
#include <optional>

#include "platform/core/handle.hpp"
#include "platform/core/rect.hpp"
#include "platform/core/vec.hpp"

namespace platform {

class Engine;
class SceneObject;

// A UI object as laid out this frame: its rectangle on the screen (pixels, origin lower-left)
// and the part of the screen it may show in (the views of the scroll views it lies in).
struct UiElement {
    SceneObject* object;
    Rect screen;
    std::optional<Rect> clip;
};

// Calls `visit` for every active object below each active canvas (the canvas object first)
// that the views of its scroll views do not hide, in drawing order: canvases by sorting order,
// parents before children, earlier siblings first. Lays out first when the UI changed since the
// last layout (see ui_layout.hpp). `visit` must not create or destroy objects.
void forEachUiElement(const Engine& engine, const std::function<void(const UiElement&)>& visit);

// The screen rectangle of an object's LayoutRect from its current position (or an empty
// rectangle at its position when it has none).
Rect screenRectFromTransform(const SceneObject& object);
// The screen rectangle of a local rectangle (relative to the pivot) at a world position and
// scale.
Rect screenRectAt(Vec3 at, Vec3 scale, const Rect& local);

// The intersection of two rectangles (empty when they do not meet).
Rect intersect(const Rect& a, const Rect& b);
bool contains(const Rect& rect, float x, float y);
// True when `inner` lies wholly inside `outer`.
bool contains(const Rect& outer, const Rect& inner);

}  // namespace platform
