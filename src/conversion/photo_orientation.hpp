#pragma once

#include "platform/image/png_codec.hpp"

// The image turned upright as an EXIF orientation (1 to 8) asks: 1 as it is, 2 mirrored left to
// right, 3 turned half round, 4 mirrored top to bottom, 5 mirrored about the diagonal from the
// top left, 6 turned a quarter clockwise, 7 mirrored about the other diagonal, 8 turned a quarter
// anticlockwise. Any other value leaves it as it is.
platform::PixelBuffer orientedUpright(platform::PixelBuffer image, int orientation);
