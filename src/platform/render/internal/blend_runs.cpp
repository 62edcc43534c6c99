#include "platform/render/internal/blend_runs.hpp"

#include <algorithm>
#include <cstddef>

#include "platform/render/internal/surface_fill.hpp"

namespace platform {

namespace {

// The blend goes four pixels at a time, so a blended span is whole fours wherever the row has
// room: the few clear or opaque pixels it takes in cost nothing extra.
constexpr int kBlendStep = 4;

// Labels up to this many pixels are kept ready for the blend where spans would not pay: the
// numbers of a picture's tiles, a few hundred pixels each, not a long line of text.
constexpr long long kMostPrepared = 64 * 64;

bool partial(std::uint32_t pixel) {
    const std::uint32_t alpha = pixel >> 24;
    return alpha != 0 && alpha != 255;
}

}  // namespace

bool BlendRuns::spansPay(const SurfaceImage& image) {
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

bool BlendRuns::pay(const SurfaceImage& image) {
    return static_cast<long long>(image.width) * image.height <= kMostPrepared || spansPay(image);
}

BlendRuns::BlendRuns(const SurfaceImage& image) {
    if (spansPay(image)) {
        makeSpans(image);
    } else {
        prepare(image);
    }
}

void BlendRuns::prepare(const SurfaceImage& image) {
    const int width = image.width;
    stride_ = width + kPadding;
    const std::size_t count = offset(image.height);
    // Padding is clear: nothing of its own, all of what is below.
    over_.assign(count, 0);
    keep_.assign(4 * count, 256);
    inked_.assign(static_cast<std::size_t>(image.height), {0, 0});
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * width;
        std::uint32_t* over = over_.data() + offset(y);
        std::uint16_t* keep = keep_.data() + 4 * offset(y);
        Span& inked = inked_[static_cast<std::size_t>(y)];
        inked = {width, 0};
        for (int x = 0; x < width; ++x) {
            const std::uint32_t source = row[x];
            const std::uint32_t alpha = source >> 24;
            if (alpha == 0) {
                continue;
            }
            inked = {std::min(inked.begin, x), x + 1};
            // The source's alpha counts as 255; an opaque pixel is written as it is.
            over[x] = alpha == 255 ? source
                                   : ((source & 0xFF00FF) * alpha >> 8 & 0xFF00FF) |
                                         ((source & 0xFF00) * alpha >> 8 & 0xFF00) |
                                         (255 * alpha >> 8) << 24;
            std::fill_n(keep + 4 * x, 4,
                        static_cast<std::uint16_t>(alpha == 255 ? 0 : 255 - alpha));
        }
        if (inked.begin >= inked.end) {
            inked = {0, 0};
            continue;
        }
        inkedRows_ = {inkedRows_.begin < inkedRows_.end ? inkedRows_.begin : y, y + 1};
    }
}

void BlendRuns::makeSpans(const SurfaceImage& image) {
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
