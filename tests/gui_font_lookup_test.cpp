/*
 * Checks that the three font loading paths, FrameRenderer::checkAssets, GlyphAtlas and
 * GuiFontAtlas, find their files through the lookup set by setFontFileLookup. The fixture makes an
 * assets folder that has no fonts, so with no lookup set each path must throw
 * MissingResourceError. The test then installs a lookup that points at the bundled fonts and
 * repeats the same calls with the same folder, so their success can come from nothing but the
 * lookup.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/errors.hpp"
#include "platform/gui/font_lookup.hpp"
#include "platform/gui/gui_font_atlas.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/internal/glyph_atlas.hpp"
#include "support/engine_fixture.hpp"

namespace {

// Ignores the folder it is handed, so a load succeeds even where that folder does not exist.
std::filesystem::path bundledFontWherever(const std::filesystem::path&, platform::FontFace face) {
    return std::filesystem::path(TILEPAINT_ASSETS) / "fonts" / platform::fontFileName(face);
}

// Assets with their UI images but no fonts folder, and a software renderer to load fonts for.
class FontLookupTest : public ::testing::Test {
protected:
    FontLookupTest() : assets(makeTempFolder("tilepaint-fontless-assets")) {
        std::filesystem::create_directory_symlink(TILEPAINT_ASSETS "/ui", assets / "ui");
        surface = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~FontLookupTest() override {
        platform::setFontFileLookup(programLookup);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        // remove_all deletes the "ui" link itself and does not follow it, so the real assets stay
        // in place.
        std::filesystem::remove_all(assets);
    }

    std::filesystem::path assets;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // Setting the lookup returns the previous one, which the destructor puts back; without that,
    // later tests in this process would load fonts with this test's lookup.
    platform::FontFileLookup programLookup = platform::setFontFileLookup(nullptr);
};

TEST_F(FontLookupTest, EveryFontLoadReadsTheFilesTheLookupNames) {
    const std::filesystem::path fonts = assets / "fonts";
    try {
        platform::FrameRenderer::checkAssets(assets);
        ADD_FAILURE() << "fonts were found in a folder without any";
    } catch (const platform::MissingResourceError& error) {
        EXPECT_NE(std::string(error.what()).find(fonts.string()), std::string::npos)
            << error.what();
    }
    EXPECT_THROW(platform::GlyphAtlas(renderer, fonts, platform::PixelOrder::Argb),
                 platform::MissingResourceError);
    EXPECT_THROW(platform::GuiFontAtlas(renderer, fonts, 20.0f, platform::PixelOrder::Argb),
                 platform::MissingResourceError);

    platform::setFontFileLookup(&bundledFontWherever);
    EXPECT_NO_THROW(platform::FrameRenderer::checkAssets(assets));
    platform::GlyphAtlas atlas(renderer, fonts, platform::PixelOrder::Argb);
    EXPECT_GT(atlas.heightRatio(platform::FontFace::Icons), 0.0f);
    platform::GuiFontAtlas gui(renderer, fonts, 20.0f, platform::PixelOrder::Argb);
    EXPECT_TRUE(gui.holds(false, 20));
}

}  // namespace
