#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/internal/coverage_stretch.hpp"

// Coverage scaled on its own against SDL's linear stretch of the same coverage as white ink, the
// way labels were baked before: alpha for alpha, and the ink still white, at every kind of size
// a label's glyph is drawn at (shrunk, grown, kept, one or two pixels on a side, odd ratios).

namespace {

struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFreer>;

struct Stretch {
    int fromW, fromH, toW, toH;
};

const Stretch kStretches[] = {
    {180, 180, 160, 160},  // a bucket's glyph a little smaller
    {45, 52, 13, 15},      // a tile number far smaller
    {11, 14, 29, 37},      // grown
    {20, 30, 20, 30},      // kept
    {1, 1, 5, 7},          // a single pixel spread
    {2, 9, 1, 4},          // two columns to one
    {9, 1, 4, 3},          // one row
    {33, 17, 34, 16},      // a pixel more one way, less the other
    {7, 5, 50, 2},         // grown across, shrunk down
};

// Coverage with every level in it, at a pitch wider than the cell.
std::vector<std::uint8_t> coverage(int w, int h, int pitch) {
    std::vector<std::uint8_t> made(static_cast<std::size_t>(pitch) * h, 0xA5);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            made[static_cast<std::size_t>(y * pitch + x)] =
                static_cast<std::uint8_t>((x * 97 + y * 57 + x * y * 13) % 256);
        }
    }
    return made;
}

TEST(CoverageStretchTest, GivesTheAlphaOfSdlsLinearStretchOfWhiteInk) {
    for (const Stretch& s : kStretches) {
        SCOPED_TRACE(std::to_string(s.fromW) + "x" + std::to_string(s.fromH) + " to " +
                     std::to_string(s.toW) + "x" + std::to_string(s.toH));
        const int pitch = s.fromW + 3;
        const std::vector<std::uint8_t> from = coverage(s.fromW, s.fromH, pitch);
        const Surface white(
            SDL_CreateRGBSurfaceWithFormat(0, s.fromW, s.fromH, 32, SDL_PIXELFORMAT_ARGB8888));
        const Surface scaled(
            SDL_CreateRGBSurfaceWithFormat(0, s.toW, s.toH, 32, SDL_PIXELFORMAT_ARGB8888));
        ASSERT_TRUE(white && scaled);
        for (int y = 0; y < s.fromH; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(white->pixels) +
                                                         y * white->pitch);
            for (int x = 0; x < s.fromW; ++x) {
                row[x] =
                    std::uint32_t{from[static_cast<std::size_t>(y * pitch + x)]} << 24 | 0x00FFFFFF;
            }
        }
        ASSERT_EQ(SDL_SoftStretchLinear(white.get(), nullptr, scaled.get(), nullptr), 0);

        std::vector<std::uint8_t> to(static_cast<std::size_t>(s.toW) * s.toH, 0x5A);
        platform::CoverageStretch stretch;
        stretch(from.data(), pitch, s.fromW, s.fromH, to.data(), s.toW, s.toH);
        int wrong = 0;
        int notWhite = 0;
        for (int y = 0; y < s.toH; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(scaled->pixels) + y * scaled->pitch);
            for (int x = 0; x < s.toW; ++x) {
                wrong += to[static_cast<std::size_t>(y * s.toW + x)] != row[x] >> 24 ? 1 : 0;
                notWhite += (row[x] & 0x00FFFFFF) != 0x00FFFFFF ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels whose alpha differs";
        EXPECT_EQ(notWhite, 0) << "pixels SDL did not keep white";
    }
}

}  // namespace
