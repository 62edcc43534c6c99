/*
 * Answers questions about the UI as it stands on the screen: which buttons there are and where,
 * where one object lies, and whether a point falls in a scroll view. Rectangles come from the
 * objects' transforms, so the layout has to run before they are read: listButtons lays out the
 * canvases, screenRectOf only the chain from a canvas down to its object.
 */
#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "platform/ui/ui_tree.hpp"

namespace platform {

namespace {

// The object itself counts, and so does a canvas that is disabled: only the component's presence
// is asked.
bool underCanvas(const SceneObject& object) {
    for (const SceneObject* at = &object; at != nullptr; at = at->parent().get()) {
        if (at->getComponent<Canvas>()) {
            return true;
        }
    }
    return false;
}

void collectButtons(const SceneObject& object, const std::string& path,
                    std::vector<ButtonState>& out) {
    for (const auto& component : object.components()) {
        if (const auto* button = dynamic_cast<const Button*>(component.get())) {
            // Without a canvas the button is still listed, with a zero rectangle.
            const Rect rect = underCanvas(object) ? screenRectFromTransform(object) : Rect{};
            out.push_back({path, button->isActiveAndEnabled(), rect});
        }
    }
    for (const ObjectRef& child : object.children()) {
        if (const SceneObject* target = child.get()) {
            collectButtons(*target, path + "/" + target->name(), out);
        }
    }
}

// Lays out the object and the elements above it, from its canvas down, as the full layout
// would; leaves the rest of the UI alone.
void layOutPathTo(SceneObject& object) {
    std::vector<SceneObject*> path;
    for (SceneObject* at = &object; at != nullptr; at = at->parent().get()) {
        path.push_back(at);
    }
    // Gathered child first, but laid out parent first, so that each step starts from a parent
    // already in place.
    std::reverse(path.begin(), path.end());
    const auto canvas = std::find_if(path.begin(), path.end(), [](const SceneObject* at) {
        const Ref<Canvas> found = at->getComponent<Canvas>();
        return found && found->isActiveAndEnabled();
    });
    if (canvas == path.end()) {
        return;
    }
    for (auto at = canvas; at != path.end(); ++at) {
        SceneObject& step = **at;
        // Nothing below an inactive element is laid out, so the rectangle screenRectOf then reads
        // comes from the positions already there.
        if (at != canvas && !step.activeSelf()) {
            return;
        }
        // A canvas that is disabled falls through to its LayoutRect like a plain element.
        if (const Ref<Canvas> nested = step.getComponent<Canvas>();
            nested && nested->isActiveAndEnabled()) {
            nested->placeOnScreen();
        } else if (const Ref<LayoutRect> rect = step.getComponent<LayoutRect>()) {
            rect->applyLayout();
        }
    }
}

}  // namespace

std::vector<ButtonState> listButtons(const Engine& engine) {
    layOutCanvases(engine);
    std::vector<ButtonState> buttons;
    for (const ObjectRef& root : engine.roots()) {
        collectButtons(*root, root->name(), buttons);
    }
    return buttons;
}

std::optional<Rect> screenRectOf(const Engine& /*engine*/, ObjectRef object) {
    SceneObject* target = object.get();
    if (target == nullptr || !target->getComponent<LayoutRect>() || !underCanvas(*target)) {
        return std::nullopt;
    }
    layOutPathTo(*target);
    return screenRectFromTransform(*target);
}

bool scrollViewAt(const Engine& engine, Vec2 screen) {
    for (SceneObject* at = uiElementAt(engine, screen).get(); at != nullptr;
         at = at->parent().get()) {
        if (at->getComponent<ScrollView>()) {
            return true;
        }
    }
    return false;
}

}  // namespace platform
