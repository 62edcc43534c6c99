#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct SurfaceImage;

// How a blended, untinted, unscaled copy of one image goes along each of its rows: stretches of
// clear pixels are skipped, stretches of opaque pixels copied as they are, and partly clear
// pixels blended in whole fours, as the blend takes them (a four may take in a few clear or
// opaque pixels: the blend leaves and writes those as a skip or a copy would). A baked label is
// mostly clear, with solid ink inside its strokes and partial alpha only at their edges, so its
// copy walks these spans instead of looking at every pixel. The spans of a row never overlap,
// so their order is free.
class BlendRuns {
public:
    struct Span {
        int begin;
        int end;
    };

    explicit BlendRuns(const SurfaceImage& image);
    // Whether walking runs beats blending every pixel: only where strokes have solid ink to
    // copy. A label at a small size is nearly all edge, and the blend of a row's fours, which
    // skips clear ones, is then as quick as walking its spans.
    static bool pay(const SurfaceImage& image);

    std::span<const Span> copied(int row) const { return spansOf(2 * row); }
    std::span<const Span> blended(int row) const { return spansOf(2 * row + 1); }

private:
    std::span<const Span> spansOf(int at) const {
        const auto index = static_cast<std::size_t>(at);
        return {spans_.data() + starts_[index], spans_.data() + starts_[index + 1]};
    }

    std::vector<Span> spans_;
    // Row r's copied spans start at starts_[2r], its blended ones at starts_[2r + 1], and both
    // end where the next list starts.
    std::vector<std::uint32_t> starts_;
};

}  // namespace platform
