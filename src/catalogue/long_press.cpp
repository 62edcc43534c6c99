/*
 * Times the current press on the button, fires at most once in it, and re-arms when an update
 * finds the button no longer pressed.
 */
#include "catalogue/long_press.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"

void LongPress::update() {
    platform::Engine& engine = sceneObject().engine();
    platform::Button& button = sceneObject().component<platform::Button>();
    if (!button.pressed()) {
        // A press that never fired left the button's interactable flag alone, so it is not touched
        // here either.
        if (fired_) {
            button.interactable = true;
        }
        heldSince_ = -1;
        fired_ = false;
        return;
    }
    if (heldSince_ < 0) {
        heldSince_ = engine.time();
    }
    if (fired_) {
        return;
    }
    if (engine.time() < heldSince_ + seconds) {
        engine.wakeAt(heldSince_ + seconds);
        return;
    }
    fired_ = true;
    // The release is no click: the press was the long one.
    button.interactable = false;
    if (action) {
        action();
    }
}
