#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace platform {

// One glyph drawn straight through FreeType into a cell of coverage (a byte a pixel), laid out
// as SDL_ttf lays out a blended render of that glyph alone: from the pen at the cell's left and
// the baseline at the font's ascent, as wide as the glyph's ink and advance reach and as tall as
// the line (or the ink, where it pokes out), so every pixel is the one SDL_ttf would give. SDL_ttf
// loads and hints a new glyph three times for that (its metrics, HarfBuzz's advance and its
// pixels); this loads it once. The fonts' lines and code points are read as SDL_ttf reads them
// too, so a font opened here is not opened (and its hinting program not run) by SDL_ttf as well.
class GlyphRaster {
public:
    // A font file (its bytes the caller's, kept while this lives) at a size in pixels; each
    // pair of key and size is opened once.
    struct Font {
        std::uint32_t key = 0;
        const std::vector<std::uint8_t>* bytes = nullptr;
        int pixelSize = 0;
    };
    // The font's line as SDL_ttf measures it, in whole pixels.
    struct Line {
        int ascent = 0;
        int height = 0;    // from the highest ink to the lowest
        int lineSkip = 0;  // from one baseline to the next
    };
    struct Cell {
        int advance = 0;  // whole pixels
        int width = 0;    // none for a glyph without ink
        int height = 0;
        const std::uint8_t* coverage = nullptr;  // width x height, until the next draw
    };

    GlyphRaster();
    GlyphRaster(const GlyphRaster&) = delete;
    GlyphRaster& operator=(const GlyphRaster&) = delete;
    ~GlyphRaster();

    Line line(const Font& font) { return opened(font).line; }
    // The font's glyph for a code point; 0 when it has none.
    unsigned glyphIndex(const Font& font, char32_t codePoint);
    // None when FreeType cannot draw the glyph as 8-bit coverage of an outline (a bitmap font),
    // which is left to SDL_ttf.
    std::optional<Cell> draw(const Font& font, unsigned glyphIndex);

private:
    struct Opened {
        FT_FaceRec_* face;
        Line line;
    };
    Opened& opened(const Font& font);

    FT_LibraryRec_* library_ = nullptr;
    std::unordered_map<std::uint64_t, Opened> faces_;
    std::vector<std::uint8_t> cell_;
};

}  // namespace platform
