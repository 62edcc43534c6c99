#pragma once

namespace platform {
class Engine;
}

// Build index of the colouring scene (the menu is 0).
inline constexpr int kColouringSceneIndex = 1;

// Sets up the colouring scene for the picture in Manager.o: camera, tile templates, parents,
// picture object, fade overlay, the controller and its UI.
void setUpColouringScene(platform::Engine& engine);
