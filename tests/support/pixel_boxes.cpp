/*
 * Finds the bounds of the pixels a test accepts by growing a box over a clipped area of a frame.
 */
#include "support/pixel_boxes.hpp"

#include <algorithm>
#include <cstddef>

PixelBox boxOf(const platform::PixelBuffer& frame, const PixelBox& within, const PixelKind& kind) {
    // Starts inside out so the first match sets all four sides: within 0 to 9, left starts at 10
    // and right at -1, and a match at 4 makes both 4.
    PixelBox found{within.right + 1, within.bottom + 1, within.left - 1, within.top - 1};
    const auto channels = static_cast<std::size_t>(frame.channels);
    // Clipping to the frame keeps the byte index in range.
    for (int y = std::max(0, within.top); y <= std::min(within.bottom, frame.height - 1); ++y) {
        for (int x = std::max(0, within.left); x <= std::min(within.right, frame.width - 1); ++x) {
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(frame.width) +
                 static_cast<std::size_t>(x)) *
                channels;
            if (kind(&frame.bytes[at])) {
                found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x),
                         std::max(found.bottom, y)};
            }
        }
    }
    return found.empty() ? PixelBox{} : found;
}

bool isNumberInk(const std::uint8_t* pixel) {
    // All three channels must be dark, so a strong red such as 210, 30, 30 does not count.
    return pixel[0] < 128 && pixel[1] < 128 && pixel[2] < 128;
}
