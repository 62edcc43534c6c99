/*
 * Turns one glyph of a font into a block of 8-bit coverage laid out on the font's line, using
 * FreeType directly. line(), glyphIndex() and draw() all go through opened(), which loads and
 * sizes a face the first time a key and size are seen and reuses it afterwards. draw() measures
 * the glyph's box from its outline, renders it and copies the bitmap into cell_, which the next
 * inked glyph overwrites.
 */
#include "platform/render/internal/glyph_raster.hpp"

#include <freetype/freetype.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// Whole pixels of a 26.6 fixed-point length, rounded down and up as SDL_ttf rounds them.
int floorPixels(FT_Pos length) {
    // Clearing the low six bits rounds towards minus infinity, where division alone rounds towards
    // zero: -1 becomes -64 and so -1 pixel, not 0.
    return static_cast<int>((length & -64) / 64);
}
int ceilPixels(FT_Pos length) {
    return floorPixels(length + 63);
}

}  // namespace

GlyphRaster::GlyphRaster() {
    if (FT_Init_FreeType(&library_) != 0) {
        throw std::runtime_error("cannot start FreeType");
    }
}

GlyphRaster::~GlyphRaster() {
    // Faces belong to the library, so they go first; FT_Done_FreeType would leave their pointers
    // dangling.
    for (const auto& [key, font] : faces_) {
        FT_Done_Face(font.face);
    }
    FT_Done_FreeType(library_);
}

GlyphRaster::Opened& GlyphRaster::opened(const Font& font) {
    // The cast to 32 bits keeps a negative size from sign-extending over the font's key in the
    // upper half.
    const std::uint64_t key =
        static_cast<std::uint64_t>(font.key) << 32 | static_cast<std::uint32_t>(font.pixelSize);
    const auto found = faces_.find(key);
    if (found != faces_.end()) {
        return found->second;
    }
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library_, font.bytes->data(), static_cast<FT_Long>(font.bytes->size()),
                           0, &face) != 0) {
        throw std::runtime_error("FreeType cannot read a font");
    }
    // The size SDL_ttf gives a font opened at `pixelSize` points: 72 dots an inch.
    if (!FT_IS_SCALABLE(face) ||
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(font.pixelSize) * 64, 0, 0) != 0) {
        FT_Done_Face(face);
        throw std::runtime_error("FreeType cannot size a font to " +
                                 std::to_string(font.pixelSize) + " pixels");
    }
    // y_scale turns font units into 26.6 pixels: at 16 pixels and 2048 units an em, an ascender of
    // 1900 becomes 950, which is 14.8 pixels and rounds up to 15.
    const FT_Fixed scale = face->size->metrics.y_scale;
    const Line line{ceilPixels(FT_MulFix(face->ascender, scale)),
                    ceilPixels(FT_MulFix(face->ascender - face->descender, scale)),
                    ceilPixels(FT_MulFix(face->height, scale))};
    return faces_.emplace(key, Opened{face, line}).first->second;
}

unsigned GlyphRaster::glyphIndex(const Font& font, char32_t codePoint) {
    return FT_Get_Char_Index(opened(font).face, codePoint);
}

std::optional<GlyphRaster::Cell> GlyphRaster::draw(const Font& font, unsigned glyphIndex) {
    const Opened& sized = opened(font);
    const Line line = sized.line;
    if (FT_Load_Glyph(sized.face, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_COLOR) != 0 ||
        sized.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return std::nullopt;
    }
    FT_GlyphSlot slot = sized.face->glyph;
    // The glyph's box before it is drawn, from its outline's metrics, as SDL_ttf takes it.
    const FT_Glyph_Metrics& metrics = slot->metrics;
    const int left = floorPixels(metrics.horiBearingX);
    const int width = ceilPixels(metrics.horiBearingX + metrics.width) - left;
    const int top = floorPixels(metrics.horiBearingY);
    const int rows = ceilPixels(metrics.height);
    Cell made;
    made.advance = ceilPixels(metrics.horiAdvance);
    if (width <= 0) {
        return made;
    }
    const int pen = floorPixels(slot->advance.x);
    // The cell is the union of the ink's box, the pen's travel and the line. With ascent 15, line
    // height 19 and ink 20 rows tall from 17 above the baseline, minY is -2 and maxY 19, so the
    // cell has 21 rows.
    const int minX = std::min(0, left);
    const int maxX = std::max({0, left + width, pen});
    const int minY = std::min(0, line.ascent - top);
    const int maxY = std::max(line.height, line.ascent - top + rows);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
        slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return std::nullopt;
    }
    made.width = maxX - minX;
    made.height = maxY - minY;
    cell_.assign(static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height), 0);
    // The drawn bitmap at the pen, cut to the cell.
    const FT_Bitmap& bitmap = slot->bitmap;
    const int x0 = slot->bitmap_left - minX;
    const int y0 = line.ascent - slot->bitmap_top - minY;
    // The bitmap can stick out of the box the metrics gave, so columns outside the cell are
    // skipped; when none is left, max(fromX, toX) makes the copy empty rather than backwards.
    const int fromX = std::max(0, -x0);
    const int toX = std::min(static_cast<int>(bitmap.width), made.width - x0);
    for (int row = std::max(0, -y0); row < static_cast<int>(bitmap.rows); ++row) {
        const int y = y0 + row;
        if (y >= made.height) {
            break;
        }
        const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::copy(from + fromX, from + std::max(fromX, toX),
                  cell_.begin() + static_cast<std::ptrdiff_t>(y) * made.width + x0 + fromX);
    }
    made.coverage = cell_.data();
    return made;
}

}  // namespace platform
