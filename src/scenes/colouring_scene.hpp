#pragma once

#include "catalogue/scene_indices.hpp"

namespace platform {
class Engine;
}

// Sets up the colouring scene for the open picture (store/open_picture): camera, tile templates,
// parents, picture object, fade overlay, the controller and its UI.
void setUpColouringScene(platform::Engine& engine);
