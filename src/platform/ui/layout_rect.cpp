/*
 * Turns a UI element's anchors, pivot and size into a rectangle and a local position. Sizes come
 * from climbing the parents until a canvas, or an object without a LayoutRect, ends the chain.
 * Placement takes the parent's frame, finds the anchor point in it and adds anchoredPosition.
 * laidOutPosition_ keeps what was last written, which is how the next layout notices a move made
 * by code.
 */
#include "platform/ui/layout_rect.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"

namespace platform {

namespace {

using ParentFrame = LayoutRect::Frame;

// The rectangle a child is laid out in: a canvas, a LayoutRect, or (for anything else) a point.
ParentFrame frameOf(const SceneObject& object) {
    // Tested first, so a canvas that also has a LayoutRect still takes its size from the screen.
    if (object.getComponent<Canvas>()) {
        const Engine& engine = object.engine();
        return {Canvas::sizeFor(engine.screenWidth(), engine.screenHeight()), {0.5f, 0.5f}};
    }
    if (Ref<LayoutRect> rect = object.getComponent<LayoutRect>()) {
        return {rect->rectSize(), rect->pivot};
    }
    return {};
}

ParentFrame parentFrame(const SceneObject& object) {
    const SceneObject* parent = object.parent().get();
    return parent != nullptr ? frameOf(*parent) : ParentFrame{};
}

}  // namespace

Vec2 LayoutRect::parentSize() const {
    return parentFrame(sceneObject()).size;
}

Vec2 LayoutRect::rectSize() const {
    const SceneObject& object = sceneObject();
    if (object.getComponent<Canvas>()) {
        return frameOf(object).size;
    }
    return sizeIn(parentSize());
}

Vec2 LayoutRect::sizeIn(Vec2 parent) const {
    // With anchors 0 and 1, a parent 540 wide and size.x of -40, the width is 540 - 40 = 500.
    return {(anchorMax.x - anchorMin.x) * parent.x + size.x,
            (anchorMax.y - anchorMin.y) * parent.y + size.y};
}

Rect LayoutRect::rect() const {
    const Vec2 extent = rectSize();
    return {-pivot.x * extent.x, -pivot.y * extent.y, extent.x, extent.y};
}

Vec2 LayoutRect::anchorReference(const Frame& parent) const {
    auto along = [&](float min, float max, float pivotFraction, float parentExtent,
                     float parentPivot) {
        // Between split anchors the pivot picks the point: 0 and 1 with pivot 0.5 give 0.5, which
        // is offset 0 from a centred parent pivot.
        const float anchor = min + (max - min) * pivotFraction;
        return (anchor - parentPivot) * parentExtent;
    };
    return {along(anchorMin.x, anchorMax.x, pivot.x, parent.size.x, parent.pivot.x),
            along(anchorMin.y, anchorMax.y, pivot.y, parent.size.y, parent.pivot.y)};
}

void LayoutRect::applyLayout() {
    applyLayout(parentFrame(sceneObject()));
}

void LayoutRect::applyLayout(const Frame& parent) {
    SceneObject& object = sceneObject();
    if (object.getComponent<Canvas>()) {
        return;
    }
    const Vec2 reference = anchorReference(parent);
    const Vec3 current = object.localPosition();
    // An exact comparison is enough, as an unmoved object still holds the value written below. z
    // is never laid out, only carried over.
    if (current != laidOutPosition_) {
        anchoredPosition = {current.x - reference.x, current.y - reference.y};
    }
    laidOutPosition_ = {reference.x + anchoredPosition.x, reference.y + anchoredPosition.y,
                        current.z};
    object.setLocalPosition(laidOutPosition_);
}

void LayoutRect::setInsetAndSizeFromParentEdge(Edge edge, float inset, float extent) {
    applyLayout();  // take up any move made by code first
    const bool horizontal = edge == Edge::Left || edge == Edge::Right;
    const bool fromEnd = edge == Edge::Right || edge == Edge::Top;
    const float anchor = fromEnd ? 1.0f : 0.0f;
    float& min = horizontal ? anchorMin.x : anchorMin.y;
    float& max = horizontal ? anchorMax.x : anchorMax.y;
    min = anchor;
    max = anchor;
    (horizontal ? size.x : size.y) = extent;
    // For the right edge with inset 10, extent 100 and pivot 0.5, the offset is -10 - 50 = -60,
    // which leaves the element's right side 10 inside the parent.
    const float pivotFraction = horizontal ? pivot.x : pivot.y;
    (horizontal ? anchoredPosition.x : anchoredPosition.y) =
        fromEnd ? -inset - extent * (1 - pivotFraction) : inset + extent * pivotFraction;
    // The object has not moved since the layout above, so this places it from the anchors.
    applyLayout();
}

}  // namespace platform
