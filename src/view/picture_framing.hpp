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

// Where a freshly opened picture starts: centred as the whole picture, but never so far out that
// a tile is narrower than kReadableTileUnits canvas units, the size at which its number reads
// like the UI's small text on any screen. A picture that fits at that size shows whole.
inline constexpr float kReadableTileUnits = 18;
Framing startFraming(const PictureOnScreen& view);
