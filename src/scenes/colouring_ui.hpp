#pragma once

class GameUi;

namespace platform {
class Engine;
}

// The colour bar holds as many buttons as the picture set's largest palette, in two rows that
// fit the narrowest canvas, so it never needs to scroll.
inline constexpr int kColourButtonCount = 16;

// The part of the screen's height, as fractions from the bottom, that the UI leaves free for
// the picture: above the colour bar and below the control panel.
struct PictureBand {
    float bottom;
    float top;
};
PictureBand pictureBandFor(int screenWidth, int screenHeight);

// Builds the scene's UI and hands its parts to the controller: the colour bar (button i
// selects colour i + 1), the rate prompt, the instruction overlay, the loading overlay and the
// control panel.
void buildColouringUi(platform::Engine& engine, GameUi& ui);
