/*
 * Turns or mirrors an image by filling each target pixel from the source pixel that belongs there.
 * Working backwards from the target leaves no gaps, and one loop serves all seven changes. Rows
 * are taken as packed without padding, and any number of channels works.
 */
#include "conversion/photo_orientation.hpp"

#include <cstring>

platform::PixelBuffer orientedUpright(platform::PixelBuffer image, int orientation) {
    if (orientation < 2 || orientation > 8) {
        return image;
    }
    const int w = image.width;
    const int h = image.height;
    // Orientations 5 to 8 exchange rows and columns, so width and height trade places while the
    // byte count stays the same.
    const bool swapsSides = orientation >= 5;
    platform::PixelBuffer out;
    out.width = swapsSides ? h : w;
    out.height = swapsSides ? w : h;
    out.channels = image.channels;
    out.bytes.resize(image.bytes.size());
    const std::size_t pixel = static_cast<std::size_t>(image.channels);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // The source pixel that lands on (x, y), rows counted from the top.
            int sx = x;
            int sy = y;
            switch (orientation) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x;
                    sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y;
                    sy = x;
                    break;
                // For a source 3 wide and 2 high, target (0, 0) takes source (0, 1): the bottom
                // left pixel becomes the top left.
                case 6:
                    sx = y;
                    sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y;
                    sy = h - 1 - x;
                    break;
                default:
                    sx = w - 1 - y;
                    sy = x;
                    break;  // 8
            }
            std::memcpy(&out.bytes[(static_cast<std::size_t>(y) * out.width + x) * pixel],
                        &image.bytes[(static_cast<std::size_t>(sy) * w + sx) * pixel], pixel);
        }
    }
    return out;
}
