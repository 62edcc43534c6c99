#pragma once

// Build indices of the game's two scenes, the order of the build list (app/game_setup).
inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kColouringSceneIndex = 1;
