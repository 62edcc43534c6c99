#pragma once

#include "platform/core/handle.hpp"
#include "platform/core/vec.hpp"

namespace platform {

class Button;
class Engine;
class ScrollView;
class DragEvents;

// The UI's pointer layer (installUiPointer registers it with the engine): presses, clicks, drags
// and the wheel over UI elements. A press lands on the topmost element that takes the pointer (an
// enabled UiImage with takesPointer, inside the views of its scroll views); while that press is
// held, and whenever the pointer is over such an element, the UI has the pointer and the world's
// hit areas see nothing.
class UiPointerRouter {
public:
    // Screen pixels a press must move before it becomes a drag, on the 540 x 960 reference.
    static constexpr float kDragThreshold = 10;

    // Registers this router as the layer, and the wheel's scroll views (see
    // Engine::setWheelScrollTest); the router must outlive the engine's frames. The program
    // uses installUiPointer, whose router lives with the engine.
    void install(Engine& engine);
    // One frame of pointer handling; true when the UI has the pointer.
    bool handle(Engine& engine);

private:
    // A held press that may become a drag of a DragEvents element.
    struct DragWatch {
        Ref<DragEvents> events;
        bool dragging = false;
        Vec2 pressedAt;
        Vec2 last;

        // True once the press has moved `threshold` pixels; raises the drag's events.
        bool follow(Engine& engine, Vec2 pointer, float threshold, bool canDrag);
        void end(Engine& engine);
    };

    void press(ObjectRef target, Vec2 at);
    void release(Engine& engine, ObjectRef over);
    void reset();
    void followPassingDrag(Engine& engine, Vec2 pointer, float threshold);

    ObjectRef pressed_;  // the element the press landed on
    Ref<Button> button_;
    Ref<ScrollView> scroll_;
    DragWatch drag_;
    bool holding_ = false;
    DragWatch passing_;  // a drag over a passesPresses element
};

// Gives the engine the UI's pointer layer (order 0, after the GUI's at -10) and the wheel's
// scroll views, with a router that lives as long as the engine. Whatever sets up an engine whose
// UI takes the pointer calls it once, whichever backend runs; a second call changes nothing.
void installUiPointer(Engine& engine);

// The topmost passesPresses drag element under a screen point, or none.
Ref<DragEvents> passingDragAt(const Engine& engine, Vec2 screen);

// The topmost element under a screen point that takes the pointer, or none.
ObjectRef uiElementAt(const Engine& engine, Vec2 screen);

}  // namespace platform
