#pragma once

namespace platform {
class Engine;
}
class CreateUI;

// The Mine catalogue's own controls, on the menu object `root` whose catalogue is built: what
// its empty view says, the control that adds a picture, the notice that says how, and the
// prompt that asks before an own picture is deleted.
void buildMineUi(platform::Engine& engine, CreateUI& menu);
