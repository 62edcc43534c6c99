/*
 * Turns the engine's pointer input into clicks, drags and scrolling on UI elements. Each frame the
 * router finds the topmost element under the pointer, starts a press if one began, applies the
 * wheel, and then carries a held press on until its release. A press remembers its nearest button,
 * scroll view and drag element, and becoming a drag rules out the click. A press that hits no
 * element may instead be followed by a second watch, which raises drag events without claiming the
 * pointer.
 */
#include "platform/ui/ui_pointer.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/drag_events.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/ui_tree.hpp"

namespace platform {

namespace {

// The nearest component of type T on the object or above it.
template <class T>
Ref<T> nearestAbove(ObjectRef object) {
    for (SceneObject* at = object.get(); at != nullptr; at = at->parent().get()) {
        // A disabled component does not end the search; an enabled one further up can still be
        // found.
        if (Ref<T> found = at->getComponent<T>(); found && found->enabled()) {
            return found;
        }
    }
    return nullptr;
}

bool isWithin(ObjectRef object, ObjectRef ancestor) {
    // The object counts as within itself, and a null object is within nothing.
    for (SceneObject* at = object.get(); at != nullptr; at = at->parent().get()) {
        if (at->ref() == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

ObjectRef uiElementAt(const Engine& engine, Vec2 screen) {
    ObjectRef topmost;
    forEachUiElement(engine, [&](const UiElement& element) {
        Ref<UiImage> image = element.object->getComponent<UiImage>();
        if (!image || !image->enabled() || !image->takesPointer) {
            return;
        }
        if (contains(element.screen, screen.x, screen.y) &&
            (!element.clip || contains(*element.clip, screen.x, screen.y))) {
            // Elements come in drawing order, so a later hit overwrites an earlier one and the
            // last drawn wins.
            topmost = element.object->ref();
        }
    });
    return topmost;
}

Ref<DragEvents> passingDragAt(const Engine& engine, Vec2 screen) {
    Ref<DragEvents> topmost;
    forEachUiElement(engine, [&](const UiElement& element) {
        Ref<DragEvents> drag = element.object->getComponent<DragEvents>();
        // No image is needed here, unlike in uiElementAt: the element's rectangle and its clip
        // decide.
        if (drag && drag->enabled() && drag->passesPresses &&
            contains(element.screen, screen.x, screen.y) &&
            (!element.clip || contains(*element.clip, screen.x, screen.y))) {
            topmost = drag;
        }
    });
    return topmost;
}

void UiPointerRouter::install(Engine& engine) {
    engine.addPointerLayer(0, [this](Engine& running) { return handle(running); });
    engine.setWheelScrollTest(scrollViewAt);
}

void installUiPointer(Engine& engine) {
    struct Installed {
        UiPointerRouter router;
        bool done = false;
    };
    // The state belongs to the engine, which keeps the router in place for the layer's captured
    // pointer.
    Installed& installed = engine.layerState<Installed>();
    if (!installed.done) {
        installed.router.install(engine);
        installed.done = true;
    }
}

bool UiPointerRouter::DragWatch::follow(Engine& engine, Vec2 pointer, float threshold,
                                        bool canDrag) {
    // Once set, dragging stays set even if the pointer returns. With a threshold of 10, a move of
    // (6, 8) is exactly 10 long and starts the drag.
    if (!dragging && canDrag &&
        distance(Vec3{pointer.x, pointer.y, 0}, Vec3{pressedAt.x, pressedAt.y, 0}) >= threshold) {
        dragging = true;
        if (DragEvents* drag = events.get()) {
            engine.guarded(*drag, "onBeginDrag", [&] { drag->onBeginDrag.invoke(); });
        }
    }
    // The handle is read again because onBeginDrag may have destroyed the component. The frame
    // that starts a drag can raise onDrag too.
    if (DragEvents* drag = events.get(); dragging && drag != nullptr && pointer != last) {
        engine.guarded(*drag, "onDrag", [&] { drag->onDrag.invoke(); });
    }
    last = pointer;
    return dragging;
}

void UiPointerRouter::DragWatch::end(Engine& engine) {
    if (DragEvents* drag = events.get(); dragging && drag != nullptr) {
        engine.guarded(*drag, "onEndDrag", [&] { drag->onEndDrag.invoke(); });
    }
    *this = {};
}

void UiPointerRouter::reset() {
    // The flag is cleared while the button can still be reached; dropping the handle first would
    // leave it pressed.
    if (Button* button = button_.get()) {
        button->pressed_ = false;
    }
    pressed_ = nullptr;
    button_ = nullptr;
    scroll_ = nullptr;
    drag_ = {};
    holding_ = false;
}

void UiPointerRouter::press(ObjectRef target, Vec2 at) {
    reset();
    if (!target) {
        return;
    }
    pressed_ = target;
    holding_ = true;
    button_ = nearestAbove<Button>(target);
    // The press is still held, so the UI keeps the pointer, but no click follows and no button
    // further up is tried.
    if (button_ && !button_->interactable) {
        button_ = nullptr;
    }
    scroll_ = nearestAbove<ScrollView>(target);
    drag_ = {nearestAbove<DragEvents>(target), false, at, at};
}

void UiPointerRouter::release(Engine& engine, ObjectRef over) {
    Ref<Button> clicked = button_;
    // Decided before drag_.end and reset, which clear the state it reads.
    const bool click = clicked && !drag_.dragging && over && isWithin(over, clicked.object());
    if (drag_.dragging) {
        if (ScrollView* scroll = scroll_.get()) {
            engine.guarded(*scroll, "endDrag", [&] { scroll->endDrag(); });
        }
    }
    drag_.end(engine);
    reset();
    // Checked again since the button may have been disabled during the hold. The callback runs
    // last, when the router no longer holds the press.
    if (click && clicked->isActiveAndEnabled() && clicked->interactable) {
        engine.guarded(*clicked, "onClick", [&] { clicked->onClick.invoke(); });
    }
}

void UiPointerRouter::followPassingDrag(Engine& engine, Vec2 pointer, float threshold) {
    const Input& input = engine.input();
    if (!passing_.events) {
        return;
    }
    passing_.follow(engine, pointer, threshold, true);
    if (input.primaryReleasedThisFrame() || !input.primaryHeld()) {
        passing_.end(engine);
    }
}

bool UiPointerRouter::handle(Engine& engine) {
    const Input& input = engine.input();
    const Vec3 pointer3 = input.pointerPosition();
    const Vec2 pointer{pointer3.x, pointer3.y};
    const ObjectRef over = uiElementAt(engine, pointer);
    // Scaled to the screen: at a canvas scale of 2 a drag starts after 20 pixels.
    const float threshold =
        kDragThreshold * Canvas::scaleFor(engine.screenWidth(), engine.screenHeight());

    // Fingers that land in the same frame are a pinch, not a press on what lies under one.
    if (input.primaryPressedThisFrame() && input.touchCount() == 1) {
        press(over, pointer);
        passing_ = {};
        if (!over) {
            passing_ = {passingDragAt(engine, pointer), false, pointer, pointer};
        }
    }
    followPassingDrag(engine, pointer, threshold);
    if (input.wheel() != 0 && over) {
        if (Ref<ScrollView> scroll = nearestAbove<ScrollView>(over)) {
            engine.guarded(*scroll, "scrollBy", [&] { scroll->scrollBy(input.wheel()); });
        }
    }
    if (!holding_) {
        return static_cast<bool>(over);
    }
    if (!pressed_) {  // the pressed element was destroyed
        reset();
        return static_cast<bool>(over);
    }
    // Both are read before follow, which updates them. Only this frame's movement scrolls: from y
    // 300 to 312 gives 12, without the distance covered before the threshold.
    const bool wasDragging = drag_.dragging;
    const float moved = pointer.y - drag_.last.y;
    // With neither a scroll view nor a drag element the press never becomes a drag, so it can
    // still click after wandering, if released over the button.
    if (drag_.follow(engine, pointer, threshold, scroll_ || drag_.events)) {
        if (ScrollView* scroll = scroll_.get()) {
            if (!wasDragging) {
                engine.guarded(*scroll, "beginDrag", [&] { scroll->beginDrag(); });
            }
            // Called even when moved is 0, so that the scroll view's speed falls while the finger
            // rests.
            engine.guarded(*scroll, "dragBy", [&] { scroll->dragBy(moved); });
        }
    }
    if (Button* button = button_.get()) {
        button->pressed_ = !drag_.dragging && over && isWithin(over, button_.object());
    }
    // A press no longer held also ends here, even if no release was reported this frame.
    if (input.primaryReleasedThisFrame() || !input.primaryHeld()) {
        release(engine, over);
    }
    // The release frame still belongs to the UI, wherever the pointer is by then.
    return true;
}

}  // namespace platform
