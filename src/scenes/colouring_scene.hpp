#pragma once

#include "catalogue/scene_indices.hpp"

namespace platform {
class Engine;
}

// A tile number's line height in tiles: its digits stand about 0.44 of the tile high at every
// size (never under 0.4), and the widest two-digit number leaves a tenth of the tile on each side.
inline constexpr float kTileNumberSize = 0.72f;

// Sets up the colouring scene for the open picture (store/open_picture): camera, tile templates,
// parents, picture object, fade overlay, the controller and its UI.
void setUpColouringScene(platform::Engine& engine);
