#pragma once

#include <SDL.h>

#include <string_view>
#include <vector>

#include "platform/render/internal/glyph_atlas.hpp"
#include "platform/render/text_label_3d.hpp"

namespace platform {

// One glyph placed on the screen: where it goes (SDL's pixels, origin upper-left) and where it
// is in the atlas.
struct PlacedGlyph {
    SDL_FRect target;
    SDL_Rect source;
};

// What to lay out: a font at a size in screen pixels, in a box on the screen (SDL's pixels).
// Lines are aligned within the box's width and the block is centred on its height; a box of
// zero width or height aligns on its left edge, centre or right edge and centres on its top.
struct TextRequest {
    FontFace face = FontFace::Regular;
    float pixelSize = 16;
    SDL_FRect box{};
    TextAlignment alignment = TextAlignment::Center;
    // Break lines between words to fit the box's width, and inside a word wider than the box.
    bool wrap = false;
    // Centre the ink of the glyphs on the box's middle, both ways, rather than their advances
    // and line height, with every glyph on whole pixels: a number sits in the middle of its
    // tile, a "1" as much as an "8".
    bool centreInk = false;
};

// Lays out text; keeps its working lists between calls, so steady text allocates nothing.
class TextLayouter {
public:
    // Text below this many pixels is not drawn: it could not be read.
    static constexpr float kSmallestPixelSize = 3;

    explicit TextLayouter(GlyphAtlas& atlas) : atlas_(atlas) {}

    // Appends the glyphs of `text` (UTF-8; "\n" breaks a line) to `out`.
    void layOut(std::string_view text, const TextRequest& request, std::vector<PlacedGlyph>& out);
    // The width of one line at the request's size.
    float lineWidth(std::string_view text, const TextRequest& request);

private:
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width;
    };
    void breakLines(std::string_view text, int bucket, float scale, const TextRequest& request);
    // Moves the glyphs from `first` on (their ink in inks_) onto whole pixels with their ink
    // centred in the box.
    void centreInk(const TextRequest& request, std::vector<PlacedGlyph>& out,
                   std::size_t first) const;

    GlyphAtlas& atlas_;
    std::vector<Line> lines_;
    std::vector<SDL_Rect> inks_;  // the placed glyphs' ink, while their ink is centred
};

// Decodes the UTF-8 code point at `at` and moves past it; a malformed byte reads as U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& at);

}  // namespace platform
