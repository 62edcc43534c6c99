#pragma once

#include "platform/core/handle.hpp"
#include "platform/core/vec.hpp"

namespace platform {

class Button;
class Engine;
class ScrollView;
class DragEvents;

// The UI's pointer layer (the frame renderer registers it with the engine): presses, clicks, drags
// and the wheel over UI elements. A press lands on the topmost element that takes the pointer (an
// enabled UiImage with takesPointer, inside the views of its scroll views); while that press is
// held, and whenever the pointer is over such an element, the UI has the pointer and the world's
// hit areas see nothing.
class UiPointerRouter {
public:
    // Screen pixels a press must move before it becomes a drag, on the 540 x 960 reference.
    static constexpr float kDragThreshold = 10;

    // Registers the layer with an engine that draws nothing (tests, tools); the router must
    // outlive the engine's frames. A FrameRenderer registers its own.
    void install(Engine& engine);
    // One frame of pointer handling; true when the UI has the pointer.
    bool handle(Engine& engine);

private:
    void press(ObjectRef target, Vec2 at);
    void release(Engine& engine, ObjectRef over);
    void reset();

    ObjectRef pressed_;  // the element the press landed on
    Ref<Button> button_;
    Ref<ScrollView> scroll_;
    Ref<DragEvents> drag_;
    bool holding_ = false;
    bool dragging_ = false;
    Vec2 pressedAt_;
    Vec2 last_;
};

// The topmost element under a screen point that takes the pointer, or none.
ObjectRef uiElementAt(const Engine& engine, Vec2 screen);

}  // namespace platform
