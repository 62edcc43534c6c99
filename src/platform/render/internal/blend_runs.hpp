#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct SurfaceImage;

// How a blended, untinted, unscaled copy of one image goes along each of its rows, worked out
// once for an image copied many times (a baked label). A label whose strokes hold solid ink
// walks spans: stretches of clear pixels are skipped, stretches of opaque pixels copied as they
// are, and partly clear pixels blended in whole fours, as the blend takes them (a four may take
// in a few clear or opaque pixels: the blend leaves and writes those as a skip or a copy would).
// The spans of a row never overlap, so their order is free.
//
// A small label is nearly all edge, and is instead kept ready for the blend: each pixel's own
// share of the result (its channels times its alpha, shifted down as the blend shifts them) and
// what it leaves of the pixel below, in four 16-bit lanes, so blending it is one multiply and
// one add a channel. A clear pixel leaves all of what is below (times 256, shifted down by 8) and
// an opaque one none, so every pixel takes the same arithmetic, and each row only its inked
// columns.
class BlendRuns {
public:
    struct Span {
        int begin;
        int end;
    };
    // Clear pixels past each prepared row's end, so that a row's last pixels may go in one whole
    // eight.
    static constexpr int kPadding = 8;

    explicit BlendRuns(const SurfaceImage& image);
    // Whether keeping these beats blending every pixel: spans where strokes have solid ink to
    // copy, prepared pixels (12 bytes a pixel, three times the image's) where the label is small.
    static bool pay(const SurfaceImage& image);

    // Spans are walked; otherwise the prepared pixels are blended.
    bool walks() const { return over_.empty(); }
    std::span<const Span> copied(int row) const { return spansOf(2 * row); }
    std::span<const Span> blended(int row) const { return spansOf(2 * row + 1); }

    // The columns of a prepared row from its first pixel that is not clear up to its last, and
    // the rows from the first with such a pixel up to the last.
    Span inked(int row) const { return inked_[static_cast<std::size_t>(row)]; }
    Span inkedRows() const { return inkedRows_; }
    // A prepared row's shares, as pixels, and what its pixels leave, four lanes a pixel; both
    // go kPadding clear pixels past the row's end.
    const std::uint32_t* over(int row) const { return over_.data() + offset(row); }
    const std::uint16_t* keep(int row) const { return keep_.data() + 4 * offset(row); }

private:
    static bool spansPay(const SurfaceImage& image);
    void makeSpans(const SurfaceImage& image);
    void prepare(const SurfaceImage& image);
    std::size_t offset(int row) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(stride_);
    }
    std::span<const Span> spansOf(int at) const {
        const auto index = static_cast<std::size_t>(at);
        return {spans_.data() + starts_[index], spans_.data() + starts_[index + 1]};
    }

    std::vector<Span> spans_;
    // Row r's copied spans start at starts_[2r], its blended ones at starts_[2r + 1], and both
    // end where the next list starts.
    std::vector<std::uint32_t> starts_;
    int stride_ = 0;
    std::vector<Span> inked_;
    Span inkedRows_{0, 0};
    std::vector<std::uint32_t> over_;
    std::vector<std::uint16_t> keep_;
};

}  // namespace platform
