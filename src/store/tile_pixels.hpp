#pragma once

#include "platform/core/color.hpp"

// Which pixels of a picture are tiles and when a progress pixel shows its tile coloured: the
// rules the colouring scene builds its grid by, which the catalogue counts progress by too.

// A pixel becomes a tile when its squared distance from white over r, g, b is above 0.075; alpha
// plays no part.
bool isTilePixel(platform::Color c);

// Whether a progress pixel shows its tile's palette colour: every channel strictly within 0.01.
bool matchesWithinTolerance(platform::Color a, platform::Color b);
