#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/internal/surface_fill.hpp"

namespace platform {

// A picture with transparent pixels cut by alpha: the opaque pixels as rectangles (rows with the
// same opaque runs merged), the half-transparent ones as runs of one colour along a row; fully
// transparent pixels are in neither. SDL's scaled copy writes an opaque pixel over what is there
// as it is and blends a half-transparent one exactly as it blends a filled rectangle of that
// colour, so a picture scaled once can be drawn as copies of its opaque parts and blended fills.
struct AlphaParts {
    struct Run {
        SDL_Rect rect;
        SDL_Color color;
    };
    std::vector<SDL_Rect> opaque;
    std::vector<Run> blended;
};

AlphaParts alphaPartsOf(const SurfaceImage& image);

}  // namespace platform
