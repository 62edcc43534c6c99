#pragma once

#include "platform/core/handle.hpp"
#include "view/picture_framing.hpp"

class CameraControl;
class GameUi;
class Hint;
class PictureFinish;

namespace platform {
class Engine;
}

// The colour bar holds as many buttons as the picture set's largest palette, in two rows that
// fit the narrowest canvas, so it never needs to scroll.
inline constexpr int kColourButtonCount = 16;

// Canvas units of the colour bar at the screen's bottom and the control panel at its top.
inline constexpr float kColourBarHeight = 156;
inline constexpr float kControlPanelHeight = 72;

// The part of the screen's height that the UI leaves free for the picture: above the colour bar
// and below the control panel.
PictureBand pictureBandFor(int screenWidth, int screenHeight);

// Builds the scene's UI and hands its parts to the controller: the colour bar (button i
// selects colour i + 1), the rate prompt, the instruction overlay, the loading overlay, the
// control panel with the reset control and its prompt, and the picture area whose drags pan
// the camera.
void buildColouringUi(platform::Engine& engine, GameUi& ui, platform::Ref<CameraControl> pan);

// "Next picture" over the bottom of the picture, just above the colour bar, hidden until the
// finish shows it.
void buildNextPictureControl(platform::Engine& engine, GameUi& ui, PictureFinish& finish);

// The hint's control on the control panel, bound to the hint.
void buildHintControl(platform::Engine& engine, platform::ObjectRef panel, Hint& hint);
