#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gui/font_face.hpp"
#include "platform/image/pixel_order.hpp"
#include "platform/render/internal/draw_list.hpp"
#include "platform/render/internal/glyph_raster.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

// Every glyph drawn by the world and the UI comes from one texture, so text of any font and size
// draws in one batch. Glyphs are rasterised on first use at a few fixed sizes ("buckets") and
// scaled to the size asked for, so zooming never rasterises again. The renderer's texture is
// the only full-colour copy; the atlas keeps its own as one byte of coverage a pixel (glyphs
// are white ink), which label baking reads.
class GlyphAtlas {
public:
    struct Glyph {
        SDL_Rect source{};  // in the atlas; empty for blanks
        SDL_Rect ink{};     // the pixels at least half inked, within source; empty for blanks
        float advance = 0;  // pixels at the bucket's size
    };
    struct Metrics {
        float height = 0;    // a line's ink height
        float lineSkip = 0;  // distance between baselines
    };

    static constexpr int kSide = 2048;
    // The font sizes glyphs are rasterised at, in pixels.
    static constexpr std::array<int, 10> kBuckets{8, 11, 16, 22, 32, 45, 64, 90, 128, 180};

    // Loads the fonts from `fontsFolder`; throws MissingResourceError naming a missing file.
    // The texture and the labels made from the atlas are in the frame's pixel order.
    GlyphAtlas(SDL_Renderer* renderer, const std::filesystem::path& fontsFolder, PixelOrder order);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    // The bucket to rasterise text of this size (font size in pixels) at.
    static int bucketFor(float pixelSize);
    // Line height over font size of a face, to turn a wanted line height into a font size.
    float heightRatio(FontFace face);

    Metrics metrics(FontFace face, int bucket);
    // The glyph of a code point; a code point the font lacks falls back to '?'.
    const Glyph& glyph(FontFace face, int bucket, char32_t codePoint);
    // Made on first use, for SDL to draw glyphs with: drawing into the surface takes whole labels
    // from the label cache instead, and needs it only for one too big to keep.
    SDL_Texture* texture();
    // The atlas's coverage, kSide bytes a row: the texture's alpha (its colour is white).
    const std::uint8_t* coverage() const { return coverage_.get(); }
    static UvRect uvOf(const SDL_Rect& source);
    PixelOrder pixelOrder() const { return order_; }

private:
    GlyphRaster::Font sized(FontFace face, int bucket) const;
    // SDL_ttf's font, opened only for a glyph FreeType does not draw as coverage of an outline.
    TTF_Font* font(FontFace face, int bucket);
    Glyph rasterise(FontFace face, int bucket, char32_t codePoint, unsigned glyphIndex);
    Glyph rasteriseBySdlTtf(TTF_Font* font, char32_t codePoint);
    // Puts a glyph's cell of coverage (`pitch` bytes a row) on the atlas.
    Glyph place(Glyph made, const std::uint8_t* cell, int pitch, int width, int height);
    // The smallest rectangle of a cell of the atlas that holds all its ink (pixels at least half
    // covered), within the cell.
    SDL_Rect inkWithin(const SDL_Rect& cell) const;

    SDL_Renderer* renderer_;
    PixelOrder order_;
    std::array<std::vector<std::uint8_t>, kFontFaceCount> fileBytes_;
    std::unordered_map<std::uint32_t, SdlPtr<TTF_Font>> fonts_;
    GlyphRaster raster_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    struct FreeBytes {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };
    std::unique_ptr<std::uint8_t, FreeBytes> coverage_;
    SdlPtr<SDL_Texture> texture_;
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    bool fullReported_ = false;
};

}  // namespace platform
