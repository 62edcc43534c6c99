#pragma once

namespace platform {
class Engine;
}

// Build index of the menu scene.
inline constexpr int kMenuSceneIndex = 0;

// Sets up the menu scene: its camera, the hand-off record and the menu controller with its UI
// (see menu_ui.hpp).
void setUpMenuScene(platform::Engine& engine);
