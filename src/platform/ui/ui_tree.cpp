/*
 * Supplies the rectangle arithmetic of the UI and the walk over its laid-out elements.
 * screenRectFromTransform takes an object's position and scale and leaves the conversion to
 * screenRectAt, while forEachUiElement hands on what currentUiLayout returns, in its order.
 */
#include "platform/ui/ui_tree.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_layout.hpp"

namespace platform {

Rect intersect(const Rect& a, const Rect& b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    // Spans that do not meet give a negative difference: 0 to 10 and 20 to 30 have left 20 and
    // right 10, so the width is held at 0.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

bool contains(const Rect& rect, float x, float y) {
    // Right and top edges are outside, so a point on the edge two neighbours share belongs to one
    // of them.
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

bool contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

Rect screenRectFromTransform(const SceneObject& object) {
    const Vec3 at = object.position();
    Ref<LayoutRect> layout = object.getComponent<LayoutRect>();
    if (!layout) {
        return {at.x, at.y, 0, 0};
    }
    return screenRectAt(at, object.lossyScale(), layout->rect());
}

Rect screenRectAt(Vec3 at, Vec3 scale, const Rect& local) {
    Rect screen{at.x + local.x * scale.x, at.y + local.y * scale.y, local.width * scale.x,
                local.height * scale.y};
    // A negative scale mirrors the rectangle: x 100 with width -40 becomes x 60 with width 40, the
    // same span.
    if (screen.width < 0) {
        screen.x += screen.width;
        screen.width = -screen.width;
    }
    if (screen.height < 0) {
        screen.y += screen.height;
        screen.height = -screen.height;
    }
    return screen;
}

void forEachUiElement(const Engine& engine, const std::function<void(const UiElement&)>& visit) {
    for (const UiElement& element : currentUiLayout(engine)) {
        visit(element);
    }
}

}  // namespace platform
