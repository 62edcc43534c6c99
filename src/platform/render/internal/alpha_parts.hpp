#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/image/pixel_order.hpp"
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
    // Each opaque rectangle's one colour (as the image holds it) where all its pixels are of
    // it, else 0, which no opaque pixel is: tinted, such a rectangle is a plain fill.
    std::vector<std::uint32_t> opaqueColor;
    std::vector<Run> blended;
};

AlphaParts alphaPartsOf(const SurfaceImage& image, PixelOrder order);

// Pixels for SDL's blit cut in two, in their own coordinates: rectangles of opaque white, which
// the blit with an opaque tint writes as the tint itself whatever lies under them, and the rest
// (an edge of a disc's quarter), which it blends. Rows go together in bands where their white
// stretches nearly agree, so a quarter is a few rectangles of each; a band's white is where
// all its rows are white.
struct BlitParts {
    std::vector<SDL_Rect> solid;
    std::vector<SDL_Rect> edge;
};

// `pixels`: 32 bits a pixel, whatever their order.
BlitParts blitPartsOf(const SDL_Surface& pixels);

}  // namespace platform
