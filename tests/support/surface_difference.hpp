#pragma once

#include <SDL.h>

#include <string>

// The first pixel, row by row, where a surface drawn some other way differs from the one SDL's
// renderer drew ("x,y: SDL a, other b"), or "" when none does. Both are 32-bit and equally big.
std::string firstDifference(SDL_Surface* bySdl, SDL_Surface* other);
