#include "platform/render/internal/coverage_stretch.hpp"

#include <cstddef>

namespace platform {

namespace {

constexpr int kPrecision = 7;
constexpr int kFracOne = 1 << kPrecision;
constexpr int kFixedOne = 1 << 16;
// SDL's SSE2 and NEON code mixes a column's two pixels and then the two columns before it
// drops the fraction; its plain C code (the browser's) drops it after each mix.
#if defined(__SSE2__) || defined(__ARM_NEON)
constexpr bool kWholeMix = true;
#else
constexpr bool kWholeMix = false;
#endif

// Where the samples of one axis fall: the first in 16.16 fixed point, the step between two, and
// how many at each end lie beyond the outer pixels' centres and take an edge pixel as it is.
struct Samples {
    int first = 0;
    int step = 0;
    int leftPad = 0;
    int rightPad = 0;
};

int indexOf(int fixed) {
    return static_cast<int>(static_cast<std::uint32_t>(fixed) >> 16);
}

int fractionOf(int fixed) {
    return static_cast<int>(static_cast<std::uint32_t>(fixed >> (16 - kPrecision)) &
                            (kFracOne - 1));
}

Samples samplesFor(int from, int to) {
    Samples made;
    made.step =
        static_cast<int>((static_cast<std::uint32_t>(from) << 16) / static_cast<std::uint32_t>(to));
    // The first centre, half a step in, rounded as SDL rounds it; then back to a pixel's origin.
    const std::int64_t low = static_cast<std::int64_t>(made.step) * (kFixedOne / 2);
    made.first = static_cast<int>((low + 0x8000) >> 16) - kFixedOne / 2;
    int at = made.first;
    for (int i = 0; i < to; ++i) {
        if (at < 0) {
            ++made.leftPad;
        } else if (indexOf(at) > from - 2) {
            ++made.rightPad;
        }
        at += made.step;
    }
    return made;
}

}  // namespace

void CoverageStretch::operator()(const std::uint8_t* from, int fromPitch, int fromW, int fromH,
                                 std::uint8_t* to, int toW, int toH) {
    const Samples down = samplesFor(fromH, toH);
    const Samples across = samplesFor(fromW, toW);
    // The columns' taps, the same for every row: an edge pixel as it is beyond the outer centres.
    taps_.resize(static_cast<std::size_t>(toW));
    int atX = across.first + across.leftPad * across.step;
    for (int x = 0; x < toW; ++x) {
        Tap& tap = taps_[static_cast<std::size_t>(x)];
        if (x < across.leftPad) {
            tap = {0, 0, 0};
        } else if (x >= toW - across.rightPad) {
            tap = {fromW - 1, fromW - 1, kFracOne};
        } else {
            tap = {indexOf(atX), indexOf(atX) + 1, fractionOf(atX)};
            atX += across.step;
        }
    }
    columns_.resize(static_cast<std::size_t>(fromW));
    int* column = columns_.data();
    int atY = down.first;
    for (int y = 0; y < toH; ++y, atY += down.step) {
        const bool padded = y < down.leftPad || y > toH - 1 - down.rightPad;
        const int row = padded ? (y < down.leftPad ? 0 : fromH - 1) : indexOf(atY);
        const int below = padded ? 0 : fractionOf(atY);
        const std::uint8_t* upper = from + static_cast<std::ptrdiff_t>(row) * fromPitch;
        const std::uint8_t* lower = padded ? upper : upper + fromPitch;
        // Each column's vertical mix, kept at full precision where SDL's vector code keeps it.
        for (int x = 0; x < fromW; ++x) {
            const int mixed = (kFracOne - below) * upper[x] + below * lower[x];
            column[x] = kWholeMix ? mixed : mixed >> kPrecision;
        }
        std::uint8_t* out = to + static_cast<std::ptrdiff_t>(y) * toW;
        for (const Tap& tap : taps_) {
            const int mixed =
                (kFracOne - tap.weight) * column[tap.left] + tap.weight * column[tap.right];
            *out++ = static_cast<std::uint8_t>(mixed >> (kWholeMix ? 2 * kPrecision : kPrecision));
        }
    }
}

}  // namespace platform
