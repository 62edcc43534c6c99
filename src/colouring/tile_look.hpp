#pragma once

#include "platform/core/color.hpp"
#include "platform/image/sprite.hpp"

class GameUi;

// How the tile view is painted: the paper of an uncoloured tile, the highlight of one whose
// colour is selected, its number's ink and the tint of its border's grey lines. The fade
// between the tile view and the whole picture is the paper's colour, and the whole picture's
// empty pixels (white in its image) are shown in `surround`.
struct TileLook {
    platform::Color paper;
    platform::Color highlight;
    platform::Color ink;
    platform::Color lineTint;
    platform::Color surround;

    bool operator==(const TileLook&) const = default;
};

// The day look: white paper, grey highlight, black numbers, the lines as drawn.
inline constexpr TileLook kDayTiles{platform::Color::white(),
                                    {0.5f, 0.5f, 0.5f, 1},
                                    platform::Color::black(),
                                    platform::Color::white(),
                                    platform::Color::white()};

// The night look: dark paper and a lighter highlight, light numbers on both (10.8 : 1 and
// 5.1 : 1), lines a little lighter than the paper, the picture's empty pixels in the scene's
// own background so the whole picture's surround is dark too.
inline constexpr TileLook kNightTiles{{0.20f, 0.20f, 0.24f, 1},
                                      {0.38f, 0.38f, 0.42f, 1},
                                      {0.93f, 0.93f, 0.95f, 1},
                                      {0.55f, 0.55f, 0.59f, 1},
                                      {0.09f, 0.09f, 0.11f, 1}};

// Paints every uncoloured tile, its number and its border in the look, and keeps the look for
// the tiles that change later (a selection, a reset). Coloured tiles keep their colour.
void showTileLook(GameUi& ui, const TileLook& look);

// The whole picture as the look shows it: the sprite itself by day; at night a copy whose white
// pixels (no tile) are the look's surround, so the progress image, which is saved, is never
// painted.
platform::SpritePtr surroundedPicture(const TileLook& look, const platform::SpritePtr& picture);
