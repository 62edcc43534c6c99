#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Scales one byte a pixel of coverage from `fromW` x `fromH` (rows `fromPitch` bytes apart) to
// `toW` x `toH` (rows packed) with the arithmetic of SDL's linear stretch (SDL_SoftStretchLinear):
// the same sample points, padding at the edges, 7-bit weights and rounding, vertical first. White
// ink stays white under that stretch, so a glyph's alpha scaled here is the alpha SDL gives the
// glyph's white pixels, at a fraction of the work. Keeps its working rows between calls.
class CoverageStretch {
public:
    void operator()(const std::uint8_t* from, int fromPitch, int fromW, int fromH, std::uint8_t* to,
                    int toW, int toH);

private:
    // Where an output column samples: the two columns it mixes and the right one's weight.
    struct Tap {
        int left;
        int right;
        int weight;
    };
    std::vector<Tap> taps_;
    std::vector<int> columns_;
};

}  // namespace platform
