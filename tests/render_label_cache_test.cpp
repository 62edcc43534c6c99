/*
 * Checks when a LabelCache gives back a label it already holds, makes a new one, drops one or
 * refuses. Text goes through the TextLayouter into placed glyphs, which get() turns into a label;
 * getFor() takes the text and request with an owner and its slot, and fills the glyph vector only
 * if it had to lay the text out. Tests tell labels apart by their texture or pixel pointer.
 * startFrame() separates frames: a label survives the call after its last use and is gone at the
 * following one.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/internal/label_cache.hpp"
#include "platform/render/internal/text_layout.hpp"

namespace {

// A software renderer on a small surface, the bundled fonts and a label cache over them.
class LabelCacheTest : public ::testing::Test {
protected:
    LabelCacheTest() {
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
        renderer = SDL_CreateSoftwareRenderer(surface);
        atlas = std::make_unique<platform::GlyphAtlas>(
            renderer, std::filesystem::path(TILEPAINT_ASSETS) / "fonts",
            platform::PixelOrder::Argb);
        layouter = std::make_unique<platform::TextLayouter>(*atlas);
        cache = std::make_unique<platform::LabelCache>(renderer, *atlas);
    }
    // The members would otherwise be destroyed after this body, when the renderer is gone and
    // SDL_ttf has quit. The cache and layouter go before the atlas they were built on, and the
    // renderer before the surface it draws into.
    ~LabelCacheTest() override {
        cache.reset();
        layouter.reset();
        atlas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
    }
    // The numbers' face at 12 pixels, placed at (x, y).
    static platform::TextRequest numbersAt(float x, float y) {
        platform::TextRequest request;
        request.face = platform::FontFace::Numbers;
        request.pixelSize = 12;
        request.box = {x, y, 0, 0};
        return request;
    }
    // The box is fixed at the origin, so the same text gives the same glyphs at the same places on
    // each call.
    std::vector<platform::PlacedGlyph> glyphsOf(const char* text) {
        platform::TextRequest request;
        request.face = platform::FontFace::Numbers;
        request.pixelSize = 12;
        request.box = {0, 0, 40, 20};
        std::vector<platform::PlacedGlyph> glyphs;
        layouter->layOut(text, request, glyphs);
        return glyphs;
    }
    // Null means either that the cache refused the label or that the label has no texture.
    SDL_Texture* bake(const std::vector<platform::PlacedGlyph>& glyphs, SDL_Color colour) {
        const auto baked = cache->get(glyphs.data(), glyphs.size(), colour);
        return baked ? baked->texture : nullptr;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<platform::GlyphAtlas> atlas;
    std::unique_ptr<platform::TextLayouter> layouter;
    std::unique_ptr<platform::LabelCache> cache;
};

TEST_F(LabelCacheTest, SameLabelReusesItsTextureAndAnotherColourGetsItsOwn) {
    const SDL_Color black{0, 0, 0, 255};
    const SDL_Color white{255, 255, 255, 255};
    const auto twelve = glyphsOf("12");
    cache->startFrame();
    SDL_Texture* first = bake(twelve, black);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(bake(twelve, black), first);
    EXPECT_NE(bake(twelve, white), first);
    // The same two digits in the other order, so a label depends on the sequence and places of its
    // glyphs, not just on which they are.
    EXPECT_NE(bake(glyphsOf("21"), black), first) << "other glyphs, other label";
    // Four requests leave three labels, as the repeated one added nothing.
    EXPECT_EQ(cache->size(), 3u);
}

// A label in any colour is its glyph's white ink, scaled as SDL scales it, times that colour
// channel by channel, as SDL tints a glyph. One glyph, so no two glyph boxes overlap.
TEST_F(LabelCacheTest, ALabelInAColourIsItsScaledWhiteInkTintedPixelByPixel) {
    const auto eight = glyphsOf("8");
    ASSERT_EQ(eight.size(), 1u);
    const SDL_Rect source = eight.front().source;
    SDL_Surface* cell =
        SDL_CreateRGBSurfaceWithFormat(0, source.w, source.h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < source.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(cell->pixels) +
                                                     y * cell->pitch);
        for (int x = 0; x < source.w; ++x) {
            // The atlas coverage is one byte a pixel in rows of kSide, so the cell's own x and y
            // are offset by its corner in the atlas.
            const std::uint8_t coverage = atlas->coverage()[static_cast<std::size_t>(source.y + y) *
                                                                platform::GlyphAtlas::kSide +
                                                            source.x + x];
            row[x] = static_cast<std::uint32_t>(coverage) << 24 | 0x00FFFFFF;
        }
    }
    cache->startFrame();
    std::size_t edges = 0;
    // Opaque white must return the ink itself, and black must clear the colour but keep alpha.
    // Alpha 1 shows the rounding: coverage 254 gives 254 * 1 / 255 = 0, and only 255 gives 1. With
    // alpha 0 the colour channels stay white, since they are not multiplied by alpha.
    for (const SDL_Color colour :
         {SDL_Color{255, 255, 255, 255}, SDL_Color{0, 0, 0, 255}, SDL_Color{200, 30, 90, 128},
          SDL_Color{10, 250, 0, 1}, SDL_Color{255, 255, 255, 0}}) {
        SCOPED_TRACE(testing::Message() << int(colour.r) << "," << int(colour.g) << ","
                                        << int(colour.b) << "," << int(colour.a));
        const auto baked = cache->get(eight.data(), eight.size(), colour, false);
        ASSERT_TRUE(baked.has_value());
        const platform::SurfaceImage& image = baked->image;
        SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32,
                                                             SDL_PIXELFORMAT_ARGB8888);
        // The target size is taken from the label, so this test checks the label's pixels and not
        // how its size is chosen.
        ASSERT_EQ(SDL_SoftStretchLinear(cell, nullptr, scaled, nullptr), 0);
        for (int y = 0; y < image.height; ++y) {
            const auto* ink = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(scaled->pixels) + y * scaled->pitch);
            for (int x = 0; x < image.width; ++x) {
                auto times = [&](int shift, Uint8 by) {
                    // The product is divided, rounding down, before it is shifted back into place:
                    // coverage 100 under alpha 128 gives 12800 / 255 = 50.
                    return ((ink[x] >> shift) & 0xFF) * by / 255 << shift;
                };
                const std::uint32_t expected = times(24, colour.a) | times(16, colour.r) |
                                               times(8, colour.g) | times(0, colour.b);
                ASSERT_EQ(image.pixels[y * image.width + x], expected) << x << "," << y;
                // Counts partly covered pixels. If all ink were 0 or 255, the comparison would say
                // little about scaling or rounding.
                edges += (ink[x] >> 24) > 0 && (ink[x] >> 24) < 255 ? 1 : 0;
            }
        }
        SDL_FreeSurface(scaled);
    }
    SDL_FreeSurface(cell);
    EXPECT_GT(edges, 0u) << "the glyph has edge pixels to tint";
}

TEST_F(LabelCacheTest, LabelsLeftUndrawnForAFrameAreDropped) {
    const SDL_Color black{0, 0, 0, 255};
    cache->startFrame();
    bake(glyphsOf("7"), black);
    bake(glyphsOf("8"), black);
    cache->startFrame();
    bake(glyphsOf("7"), black);  // still in use
    // Ends a frame in which only "7" was asked for, so "8" goes now; "7" follows one call later.
    cache->startFrame();
    EXPECT_EQ(cache->size(), 1u);
    cache->startFrame();
    EXPECT_EQ(cache->size(), 0u);
}

TEST_F(LabelCacheTest, AnOwnerAskingForWhatItGotLastFrameGetsItWithoutALayout) {
    const SDL_Color black{0, 0, 0, 255};
    const platform::TextRequest request = numbersAt(3.5f, 9.25f);
    // Only the address is handed over, as the owner's identity; the slot below is written by
    // getFor() and must be kept between calls.
    int owner = 0;
    platform::LabelCache::Slot slot = platform::LabelCache::kNoSlot;
    std::vector<platform::PlacedGlyph> laidOut;
    // Whether the owner's label came back, and whether it had to be laid out for it.
    auto ask = [&](const char* text, const platform::TextRequest& asked, SDL_Color colour) {
        // Emptied first, so that glyphs found afterwards come from this call.
        laidOut.clear();
        auto baked = cache->getFor(&owner, slot, text, asked, colour, true, *layouter, laidOut);
        EXPECT_NE(baked, nullptr) << text;
        return baked ? baked->image.pixels : nullptr;
    };
    cache->startFrame();
    const std::uint32_t* twelve = ask("12", request, black);
    EXPECT_FALSE(laidOut.empty());
    std::vector<platform::PlacedGlyph> same;
    layouter->layOut("12", request, same);
    // Both ways of asking share their labels: the glyphs of the same request lead to the very same
    // pixels.
    EXPECT_EQ(cache->get(same.data(), same.size(), black)->image.pixels, twelve)
        << "the label its glyphs make";
    cache->startFrame();
    EXPECT_EQ(ask("12", request, black), twelve);
    EXPECT_TRUE(laidOut.empty()) << "the same again is not laid out";
    EXPECT_NE(ask("12", request, {200, 0, 0, 255}), twelve);
    EXPECT_FALSE(laidOut.empty());
    platform::TextRequest moved = request;
    moved.box.x += 0.5f;
    ask("12", moved, black);
    EXPECT_FALSE(laidOut.empty()) << "moved";
    ask("13", moved, black);
    EXPECT_FALSE(laidOut.empty()) << "other words";
    // A frame without the owner drops its label; asking again makes it anew.
    cache->startFrame();
    cache->startFrame();
    EXPECT_EQ(cache->size(), 0u);
    // This repeats the last request exactly, so the new layout can only come from the label having
    // been dropped.
    EXPECT_NE(ask("13", moved, black), nullptr);
    EXPECT_FALSE(laidOut.empty());
}

// Owners whose slots were freed, handed to another or swapped get their own labels, and an
// owner whose slot stands gets its label without a layout.
TEST_F(LabelCacheTest, AnOwnerGetsItsOwnLabelWhateverBecameOfItsSlot) {
    const SDL_Color black{0, 0, 0, 255};
    const platform::TextRequest request = numbersAt(3, 9);
    // The owner's address is its identity, so the cases below swap the slots and leave the owners
    // where they are.
    struct Owner {
        const char* text;
        platform::LabelCache::Slot slot = platform::LabelCache::kNoSlot;
    };
    Owner seven{"7"};
    Owner eight{"8"};
    std::vector<platform::PlacedGlyph> laidOut;
    // The owner's label, and whether it had to be laid out for it.
    auto ask = [&](Owner& owner) {
        laidOut.clear();
        auto baked =
            cache->getFor(&owner, owner.slot, owner.text, request, black, true, *layouter, laidOut);
        EXPECT_NE(baked, nullptr) << owner.text;
        return std::pair{baked ? baked->image.pixels : nullptr, !laidOut.empty()};
    };
    // Finds the label by its glyphs, without any slot, as the reference to compare with. It is
    // called after ask(), so it cannot have made the label beforehand.
    auto labelOf = [&](const char* text) {
        std::vector<platform::PlacedGlyph> glyphs;
        layouter->layOut(text, request, glyphs);
        return cache->get(glyphs.data(), glyphs.size(), black)->image.pixels;
    };
    cache->startFrame();
    ask(seven);
    // Seven is not drawn for a frame: its slot is freed, and eight, new, may take it.
    cache->startFrame();
    cache->startFrame();
    ask(eight);
    EXPECT_EQ(eight.slot, seven.slot) << "a freed slot is taken again";
    // Seven still holds the number of the slot that is now eight's. Going by the number alone
    // would hand it the picture of "8".
    const auto [sevenAgain, sevenLaidOut] = ask(seven);
    EXPECT_EQ(sevenAgain, labelOf("7"));
    EXPECT_TRUE(sevenLaidOut) << "a slot now another's is not this owner's";
    EXPECT_NE(seven.slot, eight.slot);
    // Both owners were served in the frame that ends here, so the first case below finds both
    // labels still held.
    cache->startFrame();
    struct Case {
        const char* what;
        bool swapped;  // the owners hand each other's slots back
    };
    // In the swapped round each slot is in use but belongs to the other owner, so both must be
    // laid out again. The last round needs no layout only if that round left each owner with a
    // slot of its own.
    for (const Case c :
         {Case{"steady", false}, Case{"swapped", true}, Case{"steady again", false}}) {
        SCOPED_TRACE(c.what);
        if (c.swapped) {
            std::swap(seven.slot, eight.slot);
        }
        for (Owner* owner : {&seven, &eight}) {
            const auto [pixels, wasLaidOut] = ask(*owner);
            EXPECT_EQ(pixels, labelOf(owner->text)) << owner->text;
            EXPECT_EQ(wasLaidOut, c.swapped) << owner->text;
        }
        cache->startFrame();
    }
}

TEST_F(LabelCacheTest, ALabelAtAnAbsurdScaleIsNeitherKeptNorDrawn) {
    const SDL_Color black{0, 0, 0, 255};
    int owner = 0;
    platform::LabelCache::Slot slot = platform::LabelCache::kNoSlot;
    std::vector<platform::PlacedGlyph> laidOut;
    cache->startFrame();
    struct Case {
        float pixelSize;
        bool drawnGlyphByGlyph;  // too big to keep, not too big to draw
    };
    // The first two sizes are refused as labels but still laid out, so a caller has glyphs to draw
    // one by one; the rest give no glyphs at all. NaN needs its own case because every ordered
    // comparison with it is false, so a plain "larger than" test would let it pass.
    for (const Case c : {Case{2000, true}, Case{platform::LabelCache::kLargestPixelSize, true},
                         Case{4.8e6f, false}, Case{1e30f, false},
                         Case{std::numeric_limits<float>::infinity(), false},
                         Case{std::numeric_limits<float>::quiet_NaN(), false}}) {
        SCOPED_TRACE(c.pixelSize);
        platform::TextRequest request;
        request.face = platform::FontFace::Numbers;
        request.pixelSize = c.pixelSize;
        request.box = {-2.4e6f, 8e5f, 0, 0};
        EXPECT_FALSE(cache->getFor(&owner, slot, "12", request, black, true, *layouter, laidOut));
        EXPECT_EQ(slot, platform::LabelCache::kNoSlot);
        // The vector is not cleared between cases here, so the step from the second case to the
        // third also requires getFor() to empty it.
        EXPECT_EQ(laidOut.empty(), !c.drawnGlyphByGlyph);
    }
    EXPECT_EQ(cache->size(), 0u);

    // Glyphs placed past what whole pixels hold, or so far apart that the label's area is past
    // an int, are not kept either.
    std::vector<platform::PlacedGlyph> twelve = glyphsOf("12");
    ASSERT_EQ(twelve.size(), 2u);
    // Whole pixels end at 2147483647 in an int, which 3e9 and 1e10 exceed. In the last case each
    // coordinate fits, but with the first glyph at -1.6e7 the label would span 32000010 pixels
    // each way, an area of about 1e15.
    for (const SDL_FRect far : {SDL_FRect{3e9f, 0, 10, 10}, SDL_FRect{0, 0, 1e10f, 1e10f},
                                SDL_FRect{std::numeric_limits<float>::quiet_NaN(), 0, 10, 10},
                                SDL_FRect{1.6e7f, 1.6e7f, 10, 10}}) {
        SCOPED_TRACE(far.x);
        std::vector<platform::PlacedGlyph> apart = twelve;
        apart[0].target = {-1.6e7f, -1.6e7f, 10, 10};
        apart[1].target = far;
        EXPECT_FALSE(cache->get(apart.data(), apart.size(), black));
    }
    EXPECT_EQ(cache->size(), 0u);
}

}  // namespace
