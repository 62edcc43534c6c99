#pragma once

#include "catalogue/scene_indices.hpp"

namespace platform {
class Engine;
}

// Sets up the menu scene: its camera, the hand-off record and the menu controller with its UI
// (see menu_ui.hpp).
void setUpMenuScene(platform::Engine& engine);
