#include "colouring/manager.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"

platform::Ref<Manager> Manager::o;

namespace {

platform::Texture& textureOf(const platform::SpritePtr& sprite, const char* which) {
    if (!sprite || !sprite->texture()) {
        throw platform::MissingReferenceError(std::string("the picture's ") + which +
                                              " image was not handed over");
    }
    return *sprite->texture();
}

}  // namespace

platform::Texture& Manager::colouredTexture() const {
    return textureOf(coloredImage, "coloured");
}

platform::Texture& Manager::progressTexture() const {
    return textureOf(grayScaleImage, "progress");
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
