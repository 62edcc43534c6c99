#pragma once

#include "catalogue/create_ui.hpp"
#include "platform/core/engine.hpp"
#include "store/category.hpp"
#include "store/open_picture.hpp"

// Picture 0 of category 1 open in the engine, so the zoom-out switch saves, and the kept menu
// the savers tell of a failed save (never started). Set CreateUI::o to nullptr before the
// engine ends.
inline void openSavingPicture(platform::Engine& engine) {
    platform::ObjectRef menu = engine.createObject("Menu");
    auto& controller = menu->addComponent<CreateUI>();
    menu->setActive(false);
    for (const char* child : {"Catalogue", "Loading", "SaveNotice"}) {
        engine.createObject(child, menu);
    }
    controller.one = true;
    CreateUI::o = platform::Ref<CreateUI>(menu, &controller);
    openPictureOf(engine).category = &categoryNumbered(1);
}
