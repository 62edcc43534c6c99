#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "store/open_picture.hpp"

// The hand-off record that carries the chosen picture from the menu into the colouring scene.
// The first one of a run survives every scene load; copies in reloaded scenes remove themselves.
// What it carries (levelNo, coloredImage, grayScaleImage) is the engine's OpenPicture, which the
// menu's launch fills and the record reads.
class Manager : public platform::ComponentOf<Manager> {
public:
    static platform::Ref<Manager> o;

    OpenPicture& picture() const;

private:
    void start() override;
};
