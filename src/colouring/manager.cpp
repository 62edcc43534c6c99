/*
 * The first Manager to start claims o and is kept through scene loads, while a later one destroys
 * its own object. picture() reads the engine's record, so a removed copy takes no picture data
 * with it.
 */
#include "colouring/manager.hpp"

#include "platform/core/engine.hpp"

platform::Ref<Manager> Manager::o;

OpenPicture& Manager::picture() const {
    return openPictureOf(sceneObject().engine());
}

void Manager::start() {
    const platform::Ref<Manager> self(object(), this);
    platform::Engine& engine = sceneObject().engine();
    if (o && o != self) {
        engine.destroy(object());
        return;
    }
    o = self;
    engine.keepThroughLoads(object());
}
