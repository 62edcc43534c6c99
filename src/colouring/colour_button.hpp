#pragma once

#include "colouring/tile_look.hpp"
#include "platform/core/color.hpp"
#include "platform/core/handle.hpp"

// A colour button of the colour bar: its UI image shows the colour, child 0 is its number and
// child 1 its completed-colour mark.

// WCAG's relative luminance of a colour (its red, green and blue as sRGB).
float relativeLuminance(platform::Color colour);
// WCAG's contrast ratio of two colours, 1 to 21.
float contrastRatio(platform::Color a, platform::Color b);

// Black or white, whichever stands out more against the colour: at least 4.58 : 1 on any colour.
platform::Color inkOn(platform::Color background);

// The ink of a tile's number by day. Uncoloured tiles are white, or the highlight grey while
// their colour is selected: black reads at 21 : 1 and 5.3 : 1 on them (the night look's tiles
// are in tile_look.hpp).
inline constexpr platform::Color kTileNumberInk = kDayTiles.ink;

// Scales what the button shows (its number, mark, ring and count) and their places by `factor`,
// as its size is scaled when it is selected, so they stay inside it.
void scaleButtonFace(platform::ObjectRef button, float factor);

// Paints the button with the colour, its number, mark and count in ink that stays readable on it,
// and shows it.
void showColourOnButton(platform::ObjectRef button, platform::Color colour);
