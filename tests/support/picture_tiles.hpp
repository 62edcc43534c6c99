#pragma once

#include <string>
#include <utility>

// The first tile of a bundled picture in the scan order, x outer and y inner: it always has
// colour number 1.
std::pair<int, int> firstTileOf(const std::string& picture);
