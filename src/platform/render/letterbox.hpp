#pragma once

#include <SDL.h>

namespace platform {

// Where a frame of drawnWidth x drawnHeight pixels is shown on an output of another size: as
// large as fits whole, scaled by the same factor both ways and centred, so a circle stays round
// and bars fill the rest. A frame of the output's size is shown as it is.
SDL_Rect letterboxed(int drawnWidth, int drawnHeight, int outputWidth, int outputHeight);

}  // namespace platform
