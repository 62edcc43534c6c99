#include "platform/ui/canvas.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/ui/layout_rect.hpp"

namespace platform {

float Canvas::scaleFor(int screenWidth, int screenHeight) {
    return std::min(static_cast<float>(screenWidth) / kReference.x,
                    static_cast<float>(screenHeight) / kReference.y);
}

Vec2 Canvas::sizeFor(int screenWidth, int screenHeight) {
    const float scale = scaleFor(screenWidth, screenHeight);
    return {static_cast<float>(screenWidth) / scale, static_cast<float>(screenHeight) / scale};
}

namespace {

void layOutChildren(SceneObject& object) {
    for (const ObjectRef& child : object.children()) {
        SceneObject* target = child.get();
        if (target == nullptr || !target->activeSelf()) {
            continue;
        }
        if (Ref<LayoutRect> rect = target->getComponent<LayoutRect>()) {
            rect->applyLayout();
        }
        layOutChildren(*target);
    }
}

}  // namespace

void layOutCanvases(const Engine& engine) {
    const float width = static_cast<float>(engine.screenWidth());
    const float height = static_cast<float>(engine.screenHeight());
    const float scale = Canvas::scaleFor(engine.screenWidth(), engine.screenHeight());
    engine.forEachActive<Canvas>([&](Canvas& canvas) {
        SceneObject& object = canvas.sceneObject();
        object.setLocalPosition({width / 2, height / 2, 0});
        object.setLocalScale({scale, scale, 1});
        layOutChildren(object);
    });
}

}  // namespace platform
