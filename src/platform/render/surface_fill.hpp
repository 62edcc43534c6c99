#pragma once

#include <SDL.h>

namespace platform {

// Writes opaque rectangles of one colour straight into the 32-bit surface a software renderer
// draws on, row by row with a plain fill. SDL_FillRects sets up every row of every rectangle
// on its own, which costs more than the writing itself for the many small tiles of a picture.
// The rectangles are placed as SDL's software renderer places them (cut to whole pixels, at
// least one pixel wide and high) inside the renderer's viewport and clip rectangle. Commands
// SDL has queued are drawn first, so everything lands in the order it was asked for.
void fillOpaqueRects(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_FRect* rects,
                     int count, SDL_Color color);

}  // namespace platform
