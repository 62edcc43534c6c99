#pragma once

namespace platform {
class Engine;
}
class GameUi;

// The replay of a finished picture: PictureReplay beside the controller, its stage in the world
// and, under the control panel, the card with the Replay and Export controls and the line that
// says where an export went. The card shows only while a replay is available.
void buildReplayControls(platform::Engine& engine, GameUi& ui);
