#pragma once

#include "platform/image/sprite.hpp"

// Sprites the colouring scene draws with, made in code so the scene needs no image files.

// A white square one world unit across: the tile, the fade overlay. Tinted by its renderer.
platform::SpritePtr whiteSquareSprite();

// A square one world unit across with a thin grey outline and a clear inside: the border drawn
// around every uncoloured tile.
platform::SpritePtr tileBorderSprite();

// A white disc with soft edges on a clear square: the radial progress indicators.
platform::SpritePtr discSprite();
