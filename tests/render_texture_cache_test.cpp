/*
 * Checks that a texture cache hands back the right copy as textures change, die or go undrawn.
 * Each texture is filled with one colour whose red value serves as its identity, so a stale or
 * mixed-up copy shows as a wrong number. The tests pass textures through `get`, read that red
 * back, and use `sweep` and `size` to see which copies are kept.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "platform/image/texture.hpp"
#include "platform/render/internal/texture_cache.hpp"
#include "platform/render/sdl_ptr.hpp"

using platform::Color;
using platform::Texture;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    static std::shared_ptr<Texture> plain(Color color) {
        auto texture = std::make_shared<Texture>(2, 2);
        fill(*texture, color);
        return texture;
    }
    // Covers exactly a 2x2 texture: i = 0 to 3 gives (0,0), (1,0), (0,1), (1,1). It leaves out
    // `apply`, so a texture already uploaded keeps its old copy until the caller applies the
    // change.
    static void fill(Texture& texture, Color color) {
        for (int i = 0; i < 4; ++i) {
            texture.setPixel(i % 2, i / 2, color);
        }
    }
    static int red(const platform::TextureCache::Uploaded& uploaded) { return uploaded.color.r; }

    // The order of these members matters: the renderer draws into the surface and the cache takes
    // the renderer's pointer, so they are built in this order and destroyed in reverse.
    platform::SdlPtr<SDL_Surface> surface{
        SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888)};
    platform::SdlPtr<SDL_Renderer> renderer{SDL_CreateSoftwareRenderer(surface.get())};
    platform::TextureCache cache{renderer.get(), platform::PixelOrder::Argb};
};

TEST_F(TextureCacheTest, ATextureIsUploadedAgainWhenItChangesAndTheOthersStayAsTheyAre) {
    // More textures than the table of recent ones has room for, asked for in turn.
    std::vector<std::shared_ptr<Texture>> textures;
    for (int i = 0; i < 20; ++i) {
        textures.push_back(plain({static_cast<float>(i) / 255, 0, 0, 1}));
    }
    // The second round asks again for textures that later ones may have pushed out of the recent
    // table.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(red(cache.get(textures[static_cast<std::size_t>(i)])), i);
        }
    }
    fill(*textures[3], {1, 0, 0, 1});
    EXPECT_EQ(red(cache.get(textures[3])), 3) << "not applied yet";
    textures[3]->apply();
    EXPECT_EQ(red(cache.get(textures[3])), 255);
    EXPECT_EQ(red(cache.get(textures[4])), 4);
}

TEST_F(TextureCacheTest, ANewTextureAtADeadOnesAddressIsUploadedAfresh) {
    // Both live in the same storage, so the second has the first's address.
    alignas(Texture) unsigned char storage[sizeof(Texture)];
    // Runs only the destructor, as the storage is on the stack and must not be freed.
    auto destroy = [](Texture* texture) { texture->~Texture(); };
    std::shared_ptr<Texture> first(new (storage) Texture(2, 2), destroy);
    fill(*first, {10.0f / 255, 0, 0, 1});
    EXPECT_EQ(red(cache.get(first)), 10);
    first.reset();
    std::shared_ptr<Texture> second(new (storage) Texture(2, 2), destroy);
    fill(*second, {20.0f / 255, 0, 0, 1});
    EXPECT_EQ(red(cache.get(second)), 20);
    cache.sweep();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(red(cache.get(second)), 20);
}

TEST_F(TextureCacheTest, ASweepDropsCopiesNotDrawnSinceTheLastOneAndTheyComeBackWhenDrawn) {
    const auto shown = plain({30.0f / 255, 0, 0, 1});
    const auto scrolledAway = plain({40.0f / 255, 0, 0, 1});
    cache.get(shown);
    cache.get(scrolledAway);
    cache.sweep();
    EXPECT_EQ(cache.size(), 2u) << "both drawn since the start";
    // Only `shown` is asked for between the two sweeps, so the second takes the count from 2 to 1.
    cache.get(shown);
    cache.sweep();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(red(cache.get(scrolledAway)), 40);
    EXPECT_EQ(red(cache.get(shown)), 30);
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
