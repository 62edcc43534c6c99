#pragma once

#include <algorithm>
#include <cstddef>

#include "store/category.hpp"

// A category's pictures come in three batches of up to 100, loaded and laid out together.
inline constexpr int kBatchCount = 3;
inline constexpr int kBatchSize = 100;
// Every category's sprite arrays have room for the largest category.
inline constexpr int kSpriteArraySize = 300;

// The grid: rows of three buttons this far apart, the first row's top this far below the top
// of the content.
inline constexpr float kRowPitch = 160;
inline constexpr float kFirstRowTop = 60;

// Batch states stored under a category's key: 0 nothing started in this run, 1 to 3 that batch
// started, 4 the last batch laid out.
inline constexpr int kLastBatchLaidOut = 4;

struct BatchRange {
    int first;  // picture numbers first to last, inclusive
    int last;
};

// Batch b (1 to 3) of the category: pictures 0 to 99, 100 to 199, 200 to 299 (to 240 in
// category 4).
inline BatchRange batchRange(const Category& category, int batch) {
    const int first = (batch - 1) * kBatchSize;
    return {first, std::min(first + kBatchSize, category.pictureCount) - 1};
}
