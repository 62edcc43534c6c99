#include "platform/render/internal/blend_runs.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/render/internal/surface_fill.hpp"

namespace platform {

namespace {

// The blend goes four pixels at a time, so a blended span is whole fours wherever the row has
// room: the few clear or opaque pixels it takes in cost nothing extra.
constexpr int kBlendStep = 4;

bool partial(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    return alpha != 0 && alpha != 255;
}

}  // namespace

bool BlendRuns::pay(const SurfaceImage& image) {
    std::size_t opaque = 0;
    std::size_t partly = 0;
    const std::size_t count =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    for (std::size_t i = 0; i < count; ++i) {
        opaque += image.pixels[i] >> 24 == 255 ? 1 : 0;
        partly += partial(image.pixels[i]) ? 1 : 0;
    }
    // Measured on the numbers' face: up to 12 pixels, under a third as many solid pixels as
    // edge ones, and slower by runs; from 16 pixels, over two thirds, and quicker by runs.
    return 2 * opaque >= partly;
}

BlendRuns::BlendRuns(const SurfaceImage& image) {
    std::vector<Span> blended;
    starts_.reserve(2 * static_cast<std::size_t>(image.height) + 1);
    const int width = image.width;
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * width;
        blended.clear();
        starts_.push_back(static_cast<std::uint32_t>(spans_.size()));
        for (int x = 0; x < width;) {
            const std::uint32_t alpha = row[x] >> 24;
            if (alpha == 0) {
                ++x;
                continue;
            }
            if (alpha == 255) {
                int end = x + 1;
                while (end < width && row[end] >> 24 == 255) {
                    ++end;
                }
                spans_.push_back({x, end});
                x = end;
                continue;
            }
            // Fours go on while the next four holds a partly clear pixel.
            int end = std::min(x + kBlendStep, width);
            while (end < width &&
                   std::any_of(row + end, row + std::min(end + kBlendStep, width), partial)) {
                end = std::min(end + kBlendStep, width);
            }
            blended.push_back({x, end});
            x = end;
        }
        starts_.push_back(static_cast<std::uint32_t>(spans_.size()));
        spans_.insert(spans_.end(), blended.begin(), blended.end());
    }
    starts_.push_back(static_cast<std::uint32_t>(spans_.size()));
}

}  // namespace platform
