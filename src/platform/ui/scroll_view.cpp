#include "platform/ui/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/ui/layout_rect.hpp"

namespace platform {

namespace {

constexpr float kStoppedSpeed = 1;  // canvas units a second

}  // namespace

float ScrollView::screenToContentUnits(float screenPixels) const {
    const SceneObject* parent = content->parent().get();
    const float scale = parent != nullptr ? parent->lossyScale().y : 1;
    return scale == 0 ? 0 : screenPixels / scale;
}

bool ScrollView::moveContent(float units) {
    SceneObject& moved = *content;
    const LayoutRect& contentRect = moved.component<LayoutRect>();
    const SceneObject* parent = moved.parent().get();
    Ref<LayoutRect> viewRect = parent != nullptr ? parent->getComponent<LayoutRect>() : nullptr;
    if (!viewRect) {
        return false;
    }
    const Rect view = viewRect->rect();
    const float height = contentRect.rectSize().y;
    // Lowest: the content's top at the view's top. Highest: its bottom at the view's bottom.
    const float lowest = view.y + view.height - (1 - contentRect.pivot.y) * height;
    const float highest = std::max(lowest, view.y + contentRect.pivot.y * height);
    Vec3 position = moved.localPosition();
    const float wanted = position.y + units;
    position.y = std::clamp(wanted, lowest, highest);
    moved.setLocalPosition(position);
    return position.y != wanted;
}

void ScrollView::beginDrag() {
    dragging_ = true;
    velocity_ = 0;
}

void ScrollView::dragBy(float screenPixels) {
    const float units = screenToContentUnits(screenPixels);
    const float seconds = std::max(1e-4f, sceneObject().engine().deltaTime());
    moveContent(units);
    // Smoothed over about a tenth of a second, so the speed at the release is the finger's.
    const float blend = std::min(1.0f, seconds * 10);
    velocity_ += (units / seconds - velocity_) * blend;
}

void ScrollView::endDrag() {
    dragging_ = false;
    if (!inertia) {
        velocity_ = 0;
    }
}

void ScrollView::scrollBy(float wheelSteps) {
    velocity_ = 0;
    moveContent(-wheelSteps * wheelStep);
}

void ScrollView::update() {
    if (!content) {
        return;
    }
    if (dragging_ || velocity_ == 0) {
        moveContent(0);  // a content that changed size stays between the ends
        return;
    }
    const float seconds = sceneObject().engine().deltaTime();
    if (moveContent(velocity_ * seconds)) {
        velocity_ = 0;
        return;
    }
    velocity_ *= std::pow(decelerationRate, seconds);
    if (std::fabs(velocity_) < kStoppedSpeed) {
        velocity_ = 0;
    }
}

}  // namespace platform
