#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/internal/text_layout.hpp"

namespace {

// The bundled fonts in a glyph atlas without a renderer (laying out needs no texture), and the
// lines a wrapped text lays out in.
class TextWrapTest : public ::testing::Test {
protected:
    TextWrapTest() {
        TTF_Init();
        atlas = std::make_unique<platform::GlyphAtlas>(
            nullptr, std::filesystem::path(TILEPAINT_ASSETS) / "fonts", platform::PixelOrder::Argb);
        layouter = std::make_unique<platform::TextLayouter>(*atlas);
    }
    ~TextWrapTest() override {
        layouter.reset();
        atlas.reset();
        TTF_Quit();
    }
    // The glyphs of `text` wrapped in a box `width` wide and tall enough for any number of lines,
    // lines against its left edge.
    std::vector<platform::PlacedGlyph> wrapped(const char* text, float width) {
        platform::TextRequest request;
        request.pixelSize = 16;
        request.box = {0, 0, width, 400};
        request.wrap = true;
        request.alignment = platform::TextAlignment::Left;
        std::vector<platform::PlacedGlyph> glyphs;
        layouter->layOut(text, request, glyphs);
        return glyphs;
    }
    static std::size_t linesOf(const std::vector<platform::PlacedGlyph>& glyphs) {
        std::set<float> tops;
        for (const platform::PlacedGlyph& glyph : glyphs) {
            tops.insert(glyph.target.y);
        }
        return tops.size();
    }
    static float rightmost(const std::vector<platform::PlacedGlyph>& glyphs) {
        float right = 0;
        for (const platform::PlacedGlyph& glyph : glyphs) {
            right = std::max(right, glyph.target.x + glyph.target.w);
        }
        return right;
    }

    std::unique_ptr<platform::GlyphAtlas> atlas;
    std::unique_ptr<platform::TextLayouter> layouter;
};

// Words break at spaces; a word wider than the box (a file's path in a notice) breaks where its
// line is full, so every glyph stays inside the box's width.
TEST_F(TextWrapTest, AWordWiderThanTheBoxBreaksWhereTheLineIsFull) {
    const char* const path = "/home/someone/Pictures/tilepaint/0-replay.gif";
    const std::vector<platform::PlacedGlyph> whole = wrapped(path, 2000);
    ASSERT_EQ(linesOf(whole), 1u);
    const float width = rightmost(whole);

    const std::vector<platform::PlacedGlyph> broken = wrapped(path, width / 2.5f);
    EXPECT_EQ(linesOf(broken), 3u);
    EXPECT_EQ(broken.size(), whole.size());
    EXPECT_LE(rightmost(broken), width / 2.5f + 1);

    const std::vector<platform::PlacedGlyph> words = wrapped("Saved to here", width / 2.5f);
    EXPECT_EQ(linesOf(words), 1u);
}

}  // namespace
