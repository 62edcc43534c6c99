#pragma once

#include <filesystem>
#include <vector>

#include "store/colouring_order.hpp"

// Picture 0 of category 1 saved in a data folder with every tile coloured but the one nearest
// the middle, and its colouring order beside it: colouring that tile completes the picture.
struct NearlyFinished {
    TileAt last;                // the tile left to colour
    std::vector<TileAt> order;  // the saved order, without `last`
    int width = 0;
    int height = 0;
};
NearlyFinished saveNearlyFinishedPicture(const std::filesystem::path& data);
