#pragma once

#include <functional>
#include <vector>

#include "platform/core/color.hpp"
#include "store/tile_pixels.hpp"

// How the colouring scene turns picture pixels into tiles (store/tile_pixels, which the catalogue
// counts progress by too) and palette entries. The picture-set generator checks every picture it
// writes with these same functions, so a picture the generator accepts is read by the game
// exactly as the generator intended.

// Weighted squared distance between two colours: 2 dr² + 4 dg² + 3 db² + da².
float paletteDistance(platform::Color a, platform::Color b);

// Index of the entry closest to c among those strictly nearer than 0.2, the first of equals
// winning; -1 when no entry is that near.
int matchPaletteEntry(const std::vector<platform::Color>& palette, platform::Color c);

// The palette in the order the colouring scene meets the colours: x outer from 0, y inner from 0,
// with y counted from the bottom row. Each tile pixel joins its matching entry or starts a new one
// with its own colour.
std::vector<platform::Color> buildPalette(
    int width, int height, const std::function<platform::Color(int x, int y)>& pixelAt);
