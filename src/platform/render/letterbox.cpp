/*
 * Fits a frame into an output by the smaller of the width and height ratios, so neither side
 * overruns; an empty frame gets the whole output.
 */
#include "platform/render/letterbox.hpp"

#include <algorithm>
#include <cmath>

namespace platform {

SDL_Rect letterboxed(int drawnWidth, int drawnHeight, int outputWidth, int outputHeight) {
    if (drawnWidth <= 0 || drawnHeight <= 0 ||
        (drawnWidth == outputWidth && drawnHeight == outputHeight)) {
        return {0, 0, outputWidth, outputHeight};
    }
    // 400x300 on 1000x600 gives min(2.5, 2) = 2: 800x600 at x 100, y 0.
    const double scale = std::min(static_cast<double>(outputWidth) / drawnWidth,
                                  static_cast<double>(outputHeight) / drawnHeight);
    const int width = std::clamp(static_cast<int>(std::lround(drawnWidth * scale)), 0, outputWidth);
    const int height =
        std::clamp(static_cast<int>(std::lround(drawnHeight * scale)), 0, outputHeight);
    return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

}  // namespace platform
