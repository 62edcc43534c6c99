#pragma once

#include "platform/core/component.hpp"

namespace platform {
class Engine;
}

// Hands every file dropped on the window to the menu's detail picker (and gives the picker what
// its choice does, for the files the Mine catalogue's "+" brings too), whose choice makes it a
// picture of the player's own and, in the menu, shows the Mine catalogue with it. A file that
// is no image, or cannot be read, is refused with its reason in the log and the import's
// snapshot, as --import is.
class PhotoDrops : public platform::ComponentOf<PhotoDrops> {
private:
    void update() override;
};

// Listens for dropped files for the rest of the run, in every scene.
void listenForDroppedPhotos(platform::Engine& engine);
