#pragma once

namespace platform {
class Engine;
}
class GameUi;

// The replay of a finished picture: PictureReplay beside the controller, its stage in the world,
// the Replay and Export controls in the middle of the control panel (they take the progress
// bar's place once a replay is available and the bar has come to rest) and the notice under the
// panel that says where an export went. Built after the progress widgets.
void buildReplayControls(platform::Engine& engine, GameUi& ui);
