/*
 * Turns code points into cells of one shared atlas, drawing each glyph once and keeping the
 * result. glyph() looks in its cache, and on a miss rasterise() gets the coverage from the
 * FreeType raster or, where that gives none, from SDL_ttf; place() then copies it into the next
 * free spot. The coverage bytes are the master copy: texture() builds SDL's texture from them on
 * first use, and from then on place() writes new glyphs to both. Cells are never moved or freed,
 * so a glyph's source rectangle holds for the life of the atlas.
 */
#include "platform/render/internal/glyph_atlas.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/resource_file.hpp"
#include "platform/gui/font_lookup.hpp"

namespace platform {

namespace {

constexpr int kAtlasSide = GlyphAtlas::kSide;
// A blank pixel between cells, so that linear scaling at a glyph's edge does not mix in its
// neighbour's ink.
constexpr int kPadding = 1;
// Coverage from which a pixel counts as the glyph's ink, where it looks: at least half covered,
// so a faint edge on one side does not pull the middle over.
constexpr std::uint8_t kInkCoverage = 128;

void ensureTtf() {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
}

}  // namespace

GlyphAtlas::GlyphAtlas(SDL_Renderer* renderer, const std::filesystem::path& fontsFolder,
                       PixelOrder order)
    : renderer_(renderer), order_(order) {
    for (int face = 0; face < kFontFaceCount; ++face) {
        // The bytes stay in memory unchanged for the atlas's whole life, since the raster's font
        // descriptions and SDL_ttf's open fonts point into them instead of copying.
        fileBytes_[static_cast<std::size_t>(face)] =
            readResourceFile(fontFile(fontsFolder, static_cast<FontFace>(face)), "font");
    }
    ensureTtf();
    // Zeroed pages cost no memory until a glyph lands on them.
    coverage_.reset(static_cast<std::uint8_t*>(std::calloc(kAtlasSide, kAtlasSide)));
    if (!coverage_) {
        throw std::runtime_error("cannot make the glyph atlas");
    }
}

SDL_Texture* GlyphAtlas::texture() {
    if (texture_) {
        return texture_.get();
    }
    texture_.reset(SDL_CreateTexture(renderer_, sdlFormatOf(order_), SDL_TEXTUREACCESS_STATIC,
                                     kAtlasSide, kAtlasSide));
    if (!texture_) {
        throw std::runtime_error(std::string("cannot make the glyph atlas: ") + SDL_GetError());
    }
    // Every glyph so far, white ink over its coverage, a strip of rows at a time.
    constexpr int kStripRows = 64;
    std::vector<Uint32> strip(static_cast<std::size_t>(kAtlasSide) * kStripRows);
    for (int row = 0; row < kAtlasSide; row += kStripRows) {
        const std::uint8_t* from = coverage_.get() + static_cast<std::size_t>(row) * kAtlasSide;
        for (std::size_t i = 0; i < strip.size(); ++i) {
            // Alpha is the top byte and white is the same with red and blue exchanged, so this
            // needs no case for the pixel order. Coverage 128 becomes 0x80FFFFFF.
            strip[i] = static_cast<Uint32>(from[i]) << 24 | 0x00FFFFFF;
        }
        const SDL_Rect rows{0, row, kAtlasSide, kStripRows};
        SDL_UpdateTexture(texture_.get(), &rows, strip.data(), kAtlasSide * 4);
    }
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    return texture_.get();
}

GlyphAtlas::~GlyphAtlas() {
    // Open fonts still read from fileBytes_, so they are let go while those bytes are alive.
    fonts_.clear();
}

UvRect GlyphAtlas::uvOf(const SDL_Rect& source) {
    // The side is a power of two, so these divisions are exact and wholeTexels() gets the same
    // rectangle back: x = 512 gives 0.25, and 0.25 * 2048 is 512 again.
    const auto side = static_cast<float>(kSide);
    return {static_cast<float>(source.x) / side, static_cast<float>(source.y) / side,
            static_cast<float>(source.x + source.w) / side,
            static_cast<float>(source.y + source.h) / side};
}

int GlyphAtlas::bucketFor(float pixelSize) {
    // Takes the first bucket not below the size, which relies on kBuckets ascending, so glyphs are
    // scaled down where possible: 17 gives 22, and 5 gives 8. Sizes over 180 get the last bucket
    // and are scaled up.
    for (const int bucket : kBuckets) {
        if (static_cast<float>(bucket) >= pixelSize) {
            return bucket;
        }
    }
    return kBuckets.back();
}

TTF_Font* GlyphAtlas::font(FontFace face, int bucket) {
    const std::uint32_t key =
        static_cast<std::uint32_t>(face) << 16 | static_cast<std::uint32_t>(bucket);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) {
        return found->second.get();
    }
    const auto& bytes = fileBytes_[static_cast<std::size_t>(face)];
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands `source` to SDL_ttf, which closes it even when opening fails, so the throw below
    // leaks nothing.
    TTF_Font* opened = TTF_OpenFontRW(source, 1, bucket);
    if (opened == nullptr) {
        throw std::runtime_error(std::string("cannot open font ") + fontFileName(face) + ": " +
                                 TTF_GetError());
    }
    fonts_.emplace(key, SdlPtr<TTF_Font>(opened));
    return opened;
}

GlyphRaster::Font GlyphAtlas::sized(FontFace face, int bucket) const {
    return {static_cast<std::uint32_t>(face), &fileBytes_[static_cast<std::size_t>(face)], bucket};
}

float GlyphAtlas::heightRatio(FontFace face) {
    constexpr int kProbe = 64;
    return static_cast<float>(raster_.line(sized(face, kProbe)).height) / kProbe;
}

GlyphAtlas::Metrics GlyphAtlas::metrics(FontFace face, int bucket) {
    const GlyphRaster::Line line = raster_.line(sized(face, bucket));
    return {static_cast<float>(line.height), static_cast<float>(line.lineSkip)};
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(FontFace face, int bucket, char32_t codePoint) {
    // The face sits in the top byte, the bucket from bit 32 and the code point in the low 32 bits,
    // so no two glyphs share a key.
    const std::uint64_t key = static_cast<std::uint64_t>(face) << 56 |
                              static_cast<std::uint64_t>(bucket) << 32 | codePoint;
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) {
        return found->second;
    }
    const GlyphRaster::Font font = sized(face, bucket);
    char32_t shown = codePoint;
    unsigned index = raster_.glyphIndex(font, shown);
    if (index == 0) {
        shown = U'?';
        index = raster_.glyphIndex(font, shown);
    }
    // Kept under the code point asked for, not the '?' shown in its place, so a lacking one is
    // looked up in the font only once. The reference stays good as more glyphs are added: an
    // unordered_map does not move its elements, and none are erased.
    return glyphs_.emplace(key, rasterise(face, bucket, shown, index)).first->second;
}

SDL_Rect GlyphAtlas::inkWithin(const SDL_Rect& cell) const {
    int left = cell.w;
    int right = -1;
    int top = cell.h;
    int bottom = -1;
    for (int y = 0; y < cell.h; ++y) {
        const std::uint8_t* row =
            coverage_.get() + static_cast<std::size_t>(cell.y + y) * kAtlasSide + cell.x;
        for (int x = 0; x < cell.w; ++x) {
            if (row[x] >= kInkCoverage) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    // `right` is still -1 when no pixel reached kInkCoverage, so a glyph of faint pixels alone has
    // empty ink though its source is not empty. Ink in columns 2 to 5 gives x = 2 and w = 4.
    return right < 0 ? SDL_Rect{} : SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

GlyphAtlas::Glyph GlyphAtlas::rasterise(FontFace face, int bucket, char32_t codePoint,
                                        unsigned glyphIndex) {
    const std::optional<GlyphRaster::Cell> drawn = raster_.draw(sized(face, bucket), glyphIndex);
    if (!drawn) {
        return rasteriseBySdlTtf(font(face, bucket), codePoint);
    }
    Glyph made;
    // Set before the return for blanks, so a space still moves the text on.
    made.advance = static_cast<float>(drawn->advance);
    if (codePoint == U' ' || drawn->width == 0) {
        return made;
    }
    return place(made, drawn->coverage, drawn->width, drawn->width, drawn->height);
}

GlyphAtlas::Glyph GlyphAtlas::rasteriseBySdlTtf(TTF_Font* opened, char32_t codePoint) {
    Glyph made;
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
    int advance = 0;
    if (TTF_GlyphMetrics32(opened, codePoint, &minX, &maxX, &minY, &maxY, &advance) == 0) {
        made.advance = static_cast<float>(advance);
    }
    // If the metrics call failed, both values are still 0 and the glyph comes back blank with no
    // advance.
    if (codePoint == U' ' || maxX <= minX) {
        return made;
    }
    SdlPtr<SDL_Surface> cell(TTF_RenderGlyph32_Blended(opened, codePoint, {255, 255, 255, 255}));
    // The loop below takes alpha from the top byte of 32-bit pixels, which holds for this format.
    if (cell && cell->format->format != SDL_PIXELFORMAT_ARGB8888) {
        cell.reset(SDL_ConvertSurfaceFormat(cell.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    if (!cell) {
        return made;
    }
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(cell->w) *
                                       static_cast<std::size_t>(cell->h));
    // Rows are stepped by the surface's pitch, which may be more than its width in bytes, and
    // written packed, so the width serves as the pitch given to place().
    for (int y = 0; y < cell->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const std::uint8_t*>(cell->pixels) + y * cell->pitch);
        for (int x = 0; x < cell->w; ++x) {
            coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(cell->w) +
                     static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    return place(made, coverage.data(), cell->w, cell->w, cell->h);
}

GlyphAtlas::Glyph GlyphAtlas::place(Glyph made, const std::uint8_t* cell, int pitch, int width,
                                    int height) {
    // Cells fill a shelf from left to right, and a new shelf starts below the tallest cell of the
    // last. With shelfX_ at 2030, a width of 20 needs 2051 and does not fit; from shelfY_ 100 and
    // height 30 the next shelf is at 131.
    if (shelfX_ + width + kPadding > kAtlasSide) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height > kAtlasSide || width > kAtlasSide) {
        if (!fullReported_ && Engine::currentOrNull() != nullptr) {
            logLine("the glyph atlas is full: some text is not drawn");
        }
        fullReported_ = true;
        // The glyph keeps its advance but has an empty source, and glyph() stores it so, which
        // means it is not tried again. A lower glyph may still fit afterwards.
        return made;
    }
    const SDL_Rect place{shelfX_, shelfY_, width, height};
    for (int y = 0; y < height; ++y) {
        std::copy_n(cell + static_cast<std::ptrdiff_t>(y) * pitch, width,
                    coverage_.get() + static_cast<std::size_t>(place.y + y) * kAtlasSide + place.x);
    }
    // Without a texture there is nothing to update: texture() will copy this cell along with the
    // rest of the coverage.
    if (texture_) {
        // White ink: the colour is the same everywhere, only the coverage is kept.
        std::vector<Uint32> white(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                white[static_cast<std::size_t>(y * width + x)] =
                    static_cast<Uint32>(cell[y * pitch + x]) << 24 | 0x00FFFFFF;
            }
        }
        SDL_UpdateTexture(texture_.get(), &place, white.data(), width * 4);
    }
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    made.source = place;
    // Reads the coverage copied above, so it must follow the copy. The result is relative to the
    // cell, not to the atlas.
    made.ink = inkWithin(place);
    return made;
}

}  // namespace platform
