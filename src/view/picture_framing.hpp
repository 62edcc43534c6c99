#pragma once

#include "platform/core/vec.hpp"

// The part of the screen's height, as fractions from the bottom, that the UI leaves free for
// the picture.
struct PictureBand {
    float bottom;
    float top;
};

// The band left between UI strips `bottomUnits` and `topUnits` high (canvas units) on a screen of
// that size.
PictureBand pictureBand(int screenWidth, int screenHeight, float bottomUnits, float topUnits);

// Where the camera stands and its orthographic size.
struct Framing {
    platform::Vec3 position;
    float size;
};

// The picture's tile (x, y) covers x ± 0.5, y ± 0.5.
struct PictureOnScreen {
    int pictureWidth;
    int pictureHeight;
    int screenWidth;
    int screenHeight;
    PictureBand band;
    float cameraZ;
};

// All of the picture, with a tile's margin, inside the band and the screen's width, centred in
// the band; never nearer than the zoom goes.
Framing wholePictureFraming(const PictureOnScreen& view);

// The most tiles the opening view shows across the screen's short side: a tile of a twentieth
// of a phone's width (54 pixels at 1080) is one a finger taps and whose number reads at once.
inline constexpr float kTilesAcrossShortSide = 20;
// The largest orthographic size at which a tile is that wide on this screen.
float readableSize(int screenWidth, int screenHeight);

// Where a freshly opened picture starts: centred as the whole picture, but never further out
// than readableSize. A picture that fits at that size shows whole.
Framing startFraming(const PictureOnScreen& view);
