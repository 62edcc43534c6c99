#pragma once

namespace platform {
class Engine;
}

// The developer's vibration panel over whatever scene shows: one object, kept through scene
// loads, made the first time it is shown.
void showVibrationTest(platform::Engine& engine);
// Shows the panel, or hides it when it shows (the desktop's F12).
void toggleVibrationTest(platform::Engine& engine);
bool vibrationTestShown(const platform::Engine& engine);
