#pragma once

#include <cstdint>
#include <functional>

#include "platform/image/png_codec.hpp"

// A box of a frame's pixels, x from the left and y from the top as the frame stores them, both
// ends included.
struct PixelBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;

    bool empty() const { return right < left || bottom < top; }
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
    float middleX() const { return static_cast<float>(left + right) / 2; }
    float middleY() const { return static_cast<float>(top + bottom) / 2; }
};

// Whether a pixel (its first three channels, red first) is of the kind looked for.
using PixelKind = std::function<bool(const std::uint8_t* pixel)>;

// The smallest box within `within` holding every pixel of that kind; empty when there is none.
PixelBox boxOf(const platform::PixelBuffer& frame, const PixelBox& within, const PixelKind& kind);

// The tile numbers' ink where it looks like ink: black at least half covering a pale tile.
bool isNumberInk(const std::uint8_t* pixel);
