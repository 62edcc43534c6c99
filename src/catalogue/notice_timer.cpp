/*
 * Notes the time at each enabling and switches its object off `seconds` later, asking the engine
 * for an update at that moment.
 */
#include "catalogue/notice_timer.hpp"

#include "platform/core/engine.hpp"

void NoticeTimer::onEnable() {
    shownAt_ = sceneObject().engine().time();
}

void NoticeTimer::update() {
    if (sceneObject().engine().time() >= shownAt_ + seconds) {
        sceneObject().setActive(false);
    } else {
        sceneObject().engine().wakeAt(shownAt_ + seconds);
    }
}
