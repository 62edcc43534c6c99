#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/render/internal/surface_fill.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace {

// Copies straight into a small surface far past what a screen shows: a one-pixel picture
// spread wider than its 16.16 steps reach, or placed past whole pixels, is left out; one just
// inside the steps still covers the surface.
class SurfaceCopyLimitsTest : public ::testing::Test {
protected:
    static constexpr int kSide = 8;
    static constexpr std::uint32_t kBackground = 0xFF102030;
    static constexpr std::uint32_t kPicture = 0xFFC08040;

    SurfaceCopyLimitsTest()
        : surface(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())) {}

    // Whether every pixel of the surface holds `pixel` after a copy of the one-pixel picture
    // onto `target` over the background.
    bool copyLeaves(const SDL_FRect& target, std::uint32_t pixel) {
        SDL_FillRect(surface.get(), nullptr, kBackground);
        const platform::SurfaceImage image{&kPicture, 1, 1};
        platform::copyImage(platform::surfaceTarget(renderer.get(), surface.get()), image,
                            {0, 0, 1, 1}, target, {255, 255, 255, 255}, false);
        for (int y = 0; y < kSide; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < kSide; ++x) {
                if (row[x] != pixel) {
                    return false;
                }
            }
        }
        return true;
    }

    platform::SdlPtr<SDL_Surface> surface;
    platform::SdlPtr<SDL_Renderer> renderer;
};

TEST_F(SurfaceCopyLimitsTest, CopiesPastWholePixelsOrTheirStepsAreLeftOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float endless = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        SDL_FRect target;
    };
    for (const Case c :
         {Case{"a pixel over more than 65536", {-1e6f, -1e6f, 2.1e6f, 2.1e6f}},
          Case{"past whole pixels", {-3e9f, -3e9f, 6e9f, 6e9f}},
          Case{"endless", {-endless, -endless, endless, endless}},
          Case{"not a number", {nan, 0, 100, 100}}, Case{"not a number wide", {0, 0, nan, 100}}}) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(copyLeaves(c.target, kBackground));
    }
    EXPECT_TRUE(copyLeaves({-30000, -30000, 65536, 65536}, kPicture)) << "the widest spread";
}

}  // namespace
