#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/image/sprite.hpp"

// Carries the chosen picture from the menu into the colouring scene. The first one of a run
// survives every scene load; copies in reloaded scenes remove themselves.
class Manager : public platform::ComponentOf<Manager> {
public:
    int levelNo = 0;                     // picture number within its category
    platform::SpritePtr coloredImage;    // the coloured reference image
    platform::SpritePtr grayScaleImage;  // the progress image the scene paints into

    static platform::Ref<Manager> o;

    // The textures of the two images; MissingReferenceError when no picture was handed over.
    platform::Texture& colouredTexture() const;
    platform::Texture& progressTexture() const;

private:
    void start() override;
};
