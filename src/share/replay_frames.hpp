#pragma once

#include <cstddef>
#include <span>

#include "platform/image/texture.hpp"
#include "store/colouring_order.hpp"

// The picture as it stood before the first tile of the order was coloured: the finished picture
// with every tile of the order back at its pixel of the start image. Tiles coloured before the
// order was kept show from the first frame.
platform::Texture replayStartImage(const platform::Texture& finished,
                                   const platform::Texture& start, std::span<const TileAt> order);

// How many of `count` tiles show `seconds` into a replay that shows them all after `total`
// seconds, at an even pace.
std::size_t tilesShownAt(double seconds, double total, std::size_t count);

// Paints tiles [from, to) of the order from the finished picture into the image.
void revealTiles(platform::Texture& image, const platform::Texture& finished,
                 std::span<const TileAt> order, std::size_t from, std::size_t to);
