/*
 * Reads one face's font file per test and hands the same bytes to SDL_ttf and to GlyphRaster at
 * each bucket size. Line metrics are compared first; then differences() takes each code point
 * through glyph index, advance, cell size and pixels, stopping at its first mismatch. where() adds
 * the code point and size, and the test gathers the results, so one run counts every glyph that
 * differs. SDL_ttf stays initialised for the whole suite.
 */
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/drawn_glyphs.hpp"
#include "platform/core/resource_file.hpp"
#include "platform/gui/font_lookup.hpp"
#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/internal/glyph_raster.hpp"

// Every glyph the game draws, at every size the atlas rasterises at, drawn straight through
// FreeType against SDL_ttf's blended render of the same glyph: the same glyph for the code point,
// the same line, advance and cell, pixel for pixel. The atlas relies on it to keep the screen
// unchanged while loading each glyph once instead of three times.

namespace {

using platform::FontFace;
using platform::GlyphRaster;

struct TtfFontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

class GlyphRasterTest : public ::testing::TestWithParam<FontFace> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    static void TearDownTestSuite() { TTF_Quit(); }
};

// The switch back to decimal keeps the size readable: code point 0x41 at size 24 gives "U+41 at
// 24".
std::string where(int size, char32_t codePoint) {
    std::ostringstream out;
    out << "U+" << std::hex << static_cast<unsigned>(codePoint) << std::dec << " at " << size;
    return out.str();
}

// What differs between SDL_ttf's render of `codePoint` and the raster's cell; empty when none.
std::string differences(TTF_Font* font, GlyphRaster& raster, const GlyphRaster::Font& sized,
                        char32_t codePoint) {
    const unsigned index = raster.glyphIndex(sized, codePoint);
    // The returned value is compared as a glyph index, not as a yes or no. A code point that
    // neither side has gives 0 on both and goes on to the checks below.
    if (static_cast<unsigned>(TTF_GlyphIsProvided32(font, codePoint)) != index) {
        return "another glyph";
    }
    const std::optional<GlyphRaster::Cell> cell = raster.draw(sized, index);
    if (!cell) {
        return "not drawn";
    }
    int minX = 0;
    int maxX = 0;
    int advance = 0;
    TTF_GlyphMetrics32(font, codePoint, &minX, &maxX, nullptr, nullptr, &advance);
    if (cell->advance != advance) {
        return "advance " + std::to_string(cell->advance) + " for " + std::to_string(advance);
    }
    // A glyph without width, such as a space, has no pixels to compare. It ends here with its
    // advance already checked, and the raster must give a cell of width 0.
    if (maxX <= minX) {
        return cell->width == 0 ? "" : "ink where there is none";
    }
    const std::unique_ptr<SDL_Surface, SurfaceFreer> drawn(
        TTF_RenderGlyph32_Blended(font, codePoint, {255, 255, 255, 255}));
    if (!drawn || drawn->format->format != SDL_PIXELFORMAT_ARGB8888) {
        return "SDL_ttf does not draw it";
    }
    // Sizes must agree before the loop below, which runs to SDL_ttf's width and height while
    // indexing the raster's coverage.
    if (cell->width != drawn->w || cell->height != drawn->h) {
        return "cell " + std::to_string(cell->width) + "x" + std::to_string(cell->height) +
               " for " + std::to_string(drawn->w) + "x" + std::to_string(drawn->h);
    }
    for (int y = 0; y < drawn->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(drawn->pixels) + y * drawn->pitch);
        for (int x = 0; x < drawn->w; ++x) {
            // Coverage rows follow each other without padding, while the surface's rows step by
            // its pitch. The ink is white, so only alpha varies: 0x80FFFFFF >> 24 gives 128.
            if (cell->coverage[y * cell->width + x] != row[x] >> 24) {
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

TEST_P(GlyphRasterTest, DrawsEveryGameGlyphAsSdlTtfDoes) {
    const FontFace face = GetParam();
    // SDL_RWFromConstMem does not copy and the raster's font points at this vector, so it must
    // outlive both; declared before them, it is destroyed after them.
    const std::vector<std::uint8_t> bytes = platform::readResourceFile(
        platform::fontFile(std::filesystem::path(TILEPAINT_ASSETS) / "fonts", face), "font");
    GlyphRaster raster;
    std::vector<std::string> wrong;
    for (const int size : platform::GlyphAtlas::kBuckets) {
        const std::unique_ptr<TTF_Font, TtfFontCloser> font(TTF_OpenFontRW(
            SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, size));
        ASSERT_TRUE(font) << TTF_GetError();
        const GlyphRaster::Font sized{0, &bytes, size};
        const GlyphRaster::Line line = raster.line(sized);
        EXPECT_EQ(line.ascent, TTF_FontAscent(font.get())) << size;
        EXPECT_EQ(line.height, TTF_FontHeight(font.get())) << size;
        EXPECT_EQ(line.lineSkip, TTF_FontLineSkip(font.get())) << size;
        for (const char32_t codePoint : drawnGlyphs(face)) {
            const std::string found = differences(font.get(), raster, sized, codePoint);
            if (!found.empty()) {
                wrong.push_back(where(size, codePoint) + ": " + found);
            }
        }
    }
    // The message is built only when the check fails, so front() is not reached on an empty
    // vector.
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " glyphs differ, the first " << wrong.front();
}

INSTANTIATE_TEST_SUITE_P(EveryFace, GlyphRasterTest,
                         ::testing::Values(FontFace::Regular, FontFace::Bold, FontFace::Numbers,
                                           FontFace::Icons),
                         [](const auto& info) {
                             std::string name = platform::fontFileName(info.param);
                             // GoogleTest takes only letters, digits and underscores in these
                             // names: "DejaVuSans-Bold.ttf" would become "DejaVuSansBoldttf".
                             std::erase_if(name, [](char c) { return std::isalnum(c) == 0; });
                             return name;
                         });

}  // namespace
