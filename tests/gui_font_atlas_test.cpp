#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "platform/gui/gui_font_atlas.hpp"

using platform::GuiFontAtlas;

namespace {

constexpr bool kRegular = false;
constexpr bool kBold = true;

// A software renderer (on a surface as large as an atlas gets) and a fresh atlas that starts with
// the regular face at 20 pixels.
class GuiFontAtlasTest : public ::testing::Test {
protected:
    GuiFontAtlasTest() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 1024, 1024, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        atlas = std::make_unique<GuiFontAtlas>(renderer,
                                               std::filesystem::path(TILEPAINT_ASSETS) / "fonts",
                                               20.0f, platform::PixelOrder::Argb);
    }
    ~GuiFontAtlasTest() override {
        atlas.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // Asks for every (face, size) and ends the frame with an update; returns whether it baked.
    bool frameUsing(std::initializer_list<std::pair<bool, float>> sizes) {
        for (const auto& [bold, size] : sizes) {
            atlas->font(bold, size);
        }
        return atlas->update();
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<GuiFontAtlas> atlas;
};

TEST_F(GuiFontAtlasTest, AFreshAtlasIsOneSmallFaceHeldOnlyInItsTexture) {
    EXPECT_TRUE(atlas->holds(kRegular, 20));
    EXPECT_EQ(atlas->font(kRegular, 20)->FontSize, 20);
    EXPECT_EQ(atlas->imguiAtlas()->TexPixelsAlpha8, nullptr);
    EXPECT_EQ(atlas->imguiAtlas()->TexPixelsRGBA32, nullptr);
    EXPECT_EQ(atlas->bytes(), 4u * static_cast<unsigned>(atlas->width() * atlas->height()));
    EXPECT_LT(atlas->bytes(), 256u * 1024);
}

// The vibration panel's sizes: its title and label in bold, its controls in regular.
TEST_F(GuiFontAtlasTest, SizesAskedForAreBakedByTheNextUpdateAndUnusedOnesGo) {
    EXPECT_NE(atlas->font(kBold, 45)->FontSize, 45);  // drawn from the nearest until then
    EXPECT_TRUE(frameUsing({{kBold, 45}, {kBold, 40}, {kRegular, 24}}));
    for (const auto& [bold, size] : {std::pair{kBold, 45.0f}, {kBold, 40.0f}, {kRegular, 24.0f}}) {
        EXPECT_TRUE(atlas->holds(bold, size)) << bold << " " << size;
        ImFont* font = atlas->font(bold, size);
        ASSERT_EQ(font->FontSize, size);
        // Texel for pixel: a glyph's quad is exactly as large as its place in the atlas.
        const ImFontGlyph* glyph = font->FindGlyph('H');
        EXPECT_NEAR(glyph->X1 - glyph->X0, (glyph->U1 - glyph->U0) * atlas->width(), 1e-3);
        EXPECT_NEAR(glyph->Y1 - glyph->Y0, (glyph->V1 - glyph->V0) * atlas->height(), 1e-3);
    }
    EXPECT_FALSE(atlas->holds(kRegular, 20));  // never drawn
    EXPECT_FALSE(frameUsing({{kBold, 45}, {kBold, 40}, {kRegular, 24}}));
    EXPECT_EQ(atlas->imguiAtlas()->TexPixelsAlpha8, nullptr);
    EXPECT_LT(atlas->bytes(), 2u * 1024 * 1024);
}

TEST_F(GuiFontAtlasTest, SizesRoundToWholePixelsUpToTheLargestBakedSize) {
    frameUsing({{kRegular, 23.6f}, {kRegular, 24.4f}, {kBold, 500}, {kBold, std::nanf("")}});
    EXPECT_EQ(atlas->font(kRegular, 23.6f), atlas->font(kRegular, 24.4f));
    EXPECT_EQ(atlas->font(kRegular, 23.6f)->FontSize, 24);
    EXPECT_FALSE(atlas->holds(kRegular, 23.6f));  // drawn scaled, by a hair
    EXPECT_EQ(atlas->font(kBold, 500)->FontSize, GuiFontAtlas::kLargestBakedSize);
    EXPECT_TRUE(atlas->holds(kBold, GuiFontAtlas::kLargestBakedSize));
}

TEST_F(GuiFontAtlasTest, ASizeBeyondTheBudgetWaitsForAPlaceWithoutBakingEveryFrame) {
    constexpr float kLargest = GuiFontAtlas::kLargestBakedSize;
    EXPECT_TRUE(frameUsing({{kRegular, kLargest}, {kBold, kLargest}, {kBold, 40}}));
    EXPECT_TRUE(atlas->holds(kRegular, kLargest));
    EXPECT_TRUE(atlas->holds(kBold, kLargest));
    EXPECT_FALSE(atlas->holds(kBold, 40));
    EXPECT_EQ(atlas->font(kBold, 40)->FontSize, kLargest);
    for (long frame = 0; frame < GuiFontAtlas::kKeptUpdates; ++frame) {
        ASSERT_FALSE(frameUsing({{kBold, kLargest}, {kBold, 40}})) << frame;
    }
    // The regular face went unused long enough to give up its place.
    EXPECT_TRUE(frameUsing({{kBold, kLargest}, {kBold, 40}}));
    EXPECT_TRUE(atlas->holds(kBold, 40));
    EXPECT_TRUE(atlas->holds(kBold, kLargest));
    EXPECT_FALSE(atlas->holds(kRegular, kLargest));
}

TEST_F(GuiFontAtlasTest, TheTextureIsWhiteInkWithTheCoverageAsAlpha) {
    frameUsing({{kBold, 40}});
    ASSERT_LE(atlas->width(), surface->w);
    ASSERT_LE(atlas->height(), surface->h);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect whole{0, 0, atlas->width(), atlas->height()};
    SDL_RenderCopy(renderer, static_cast<SDL_Texture*>(atlas->imguiAtlas()->TexID), nullptr,
                   &whole);
    // Over black, white ink at any coverage is a grey; a channel out of place would tint it.
    int inked = 0;
    int solid = 0;
    int tinted = 0;
    for (int y = 0; y < whole.h; ++y) {
        for (int x = 0; x < whole.w; ++x) {
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
            SDL_GetRGB(row[x], surface->format, &r, &g, &b);
            inked += r > 0 ? 1 : 0;
            solid += r == 255 ? 1 : 0;
            tinted += r != g || g != b ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 1000);
    EXPECT_GT(solid, 1000);  // the insides of 40-pixel strokes
    EXPECT_EQ(tinted, 0);
}

}  // namespace
