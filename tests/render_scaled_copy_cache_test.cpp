/*
 * Runs a cache of scaled texture copies on a real software renderer, asking for copies as pixels
 * alone or with an SDL texture. The fixture makes small pictures, gets each one's SDL texture from
 * the texture cache and passes it on for scaling. The tests follow one copy from pixels to
 * texture, then spend a frame's budget and end the frame so the remaining copies can be made.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/image/texture.hpp"
#include "platform/render/internal/scaled_copy_cache.hpp"
#include "platform/render/internal/texture_cache.hpp"
#include "platform/render/sdl_ptr.hpp"

using platform::ScaledCopyCache;
using platform::Texture;
using Keep = ScaledCopyCache::Keep;

namespace {

// 2 x 2 pictures scaled to 256 x 256: sixteen of them are one frame's budget.
constexpr int kSide = 256;

class ScaledCopyCacheTest : public ::testing::Test {
protected:
    std::shared_ptr<Texture> picture() {
        auto texture = std::make_shared<Texture>(2, 2);
        texture->setPixel(0, 0, {1, 0, 0, 1});
        texture->setPixel(1, 0, {0, 1, 0, 1});
        texture->setPixel(0, 1, {0, 0, 1, 1});
        texture->setPixel(1, 1, {1, 1, 1, 1});
        pictures.push_back(texture);
        return texture;
    }
    // Asks for the whole picture at one fixed size, so a repeated call finds the kept copy. Null
    // means the frame had no budget left for a new one.
    const ScaledCopyCache::Scaled* scaled(const std::shared_ptr<Texture>& texture, Keep keep) {
        return cache.get(texture, textures.get(texture).texture, {0, 0, 2, 2}, kSide, kSide, keep);
    }

    platform::SdlPtr<SDL_Surface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)};
    // The caches use the renderer and the renderer draws into the surface, so this declaration
    // order destroys each before what it depends on.
    platform::SdlPtr<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};
    platform::TextureCache textures{renderer.get(), platform::PixelOrder::Argb};
    ScaledCopyCache cache{renderer.get(), platform::PixelOrder::Argb};
    std::vector<std::shared_ptr<Texture>> pictures;
};

TEST_F(ScaledCopyCacheTest, PixelsAreKeptWithoutTheTextureUntilADrawAsksForIt) {
    const auto texture = picture();
    const ScaledCopyCache::Scaled* copy = scaled(texture, Keep::Pixels);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->texture, nullptr);
    ASSERT_NE(copy->image.pixels, nullptr);
    // Nearest scaling: each source pixel a 128 x 128 block, top row first.
    EXPECT_EQ(copy->image.pixels[0], 0xFF0000FFu) << "blue, the texture's top-left";
    // Texture rows count upwards: (1, 1), white, ends the first row and (0, 0), red, starts the
    // last.
    EXPECT_EQ(copy->image.pixels[kSide - 1], 0xFFFFFFFFu);
    EXPECT_EQ(copy->image.pixels[(kSide - 1) * kSide], 0xFFFF0000u);

    copy = scaled(texture, Keep::Texture);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->texture, nullptr);
    EXPECT_NE(copy->image.pixels, nullptr) << "the pixels stay";
}

TEST_F(ScaledCopyCacheTest, AFrameMakesNewCopiesUpToItsBudgetAndTheRestInLaterFrames) {
    constexpr int kBudget = ScaledCopyCache::kMostMadeAFrame / (kSide * kSide);
    std::vector<std::shared_ptr<Texture>> many;
    for (int i = 0; i < kBudget + 4; ++i) {
        many.push_back(picture());
    }
    int made = 0;
    // Twenty requests meet a budget of sixteen, so four get null.
    for (const auto& texture : many) {
        made += scaled(texture, Keep::Pixels) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(made, kBudget);
    EXPECT_NE(scaled(many.front(), Keep::Pixels), nullptr) << "a kept copy costs no budget";
    cache.endFrame();
    for (const auto& texture : many) {
        EXPECT_NE(scaled(texture, Keep::Pixels), nullptr);
    }
    EXPECT_EQ(cache.size(), many.size());
}

}  // namespace
