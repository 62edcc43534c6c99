#pragma once

#include <span>

#include "platform/core/handle.hpp"
#include "platform/core/vec.hpp"

class Tile;

// The uncoloured tile of colour number `colour` whose centre lies nearest to `from` (world
// units), the first in the list of those equally near; null when the colour has none left.
const Tile* nearestUncolouredTile(std::span<const platform::Ref<Tile>> tiles, int colour,
                                  platform::Vec3 from);
