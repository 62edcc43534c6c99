/*
 * Names the bundled font files and proves that a font file can draw a given set of characters. The
 * check reads the file into memory, opens it through SDL_ttf, then asks for each code point's
 * glyph and renders it, stopping with an exception at the first one that is absent or comes out
 * blank. Small owner types release the library, the font and the surfaces on every way out,
 * exceptions included.
 */
#include "platform/gui/font_face.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/resource_file.hpp"

namespace platform {

const char* fontFileName(FontFace face) {
    switch (face) {
        case FontFace::Regular:
            return "Comfortaa-Regular.ttf";
        case FontFace::Bold:
            return "Comfortaa-Bold.ttf";
        case FontFace::Numbers:
            return "DejaVuSans-Bold.ttf";
        case FontFace::Icons:
            return "MaterialIcons-Regular.ttf";
    }
    // Reached just by a value outside the enumerators, such as one cast from an int.
    return "";
}

namespace {

// A size the game draws at; the outlines are the same at every size.
constexpr int kProbeSize = 32;

// SDL_ttf for the length of the check; it counts its users, so the renderer's own start and
// end are untouched.
class TtfSession {
public:
    // A throwing constructor means the destructor does not run, so a failed start is not paired
    // with TTF_Quit.
    TtfSession() {
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
        }
    }
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
    ~TtfSession() { TTF_Quit(); }
};

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

std::string codePointName(char32_t codePoint) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(codePoint));
    return name;
}

// A pixel counts as ink when its alpha bits are not all zero. Surfaces that are not 4 bytes a
// pixel can't be read this way and count as inked.
bool hasInk(const SDL_Surface& glyph) {
    if (glyph.format->BytesPerPixel != 4) {
        return true;
    }
    for (int y = 0; y < glyph.h; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad them beyond its width.
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyph.pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * glyph.pitch);
        for (int x = 0; x < glyph.w; ++x) {
            if ((row[x] & glyph.format->Amask) != 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void checkFontDraws(const std::filesystem::path& file, std::u32string_view codePoints) {
    const std::vector<std::uint8_t> bytes = readResourceFile(file, "font");
    const std::string name = "font " + file.string();
    if (bytes.empty()) {
        throw FontError(name + " is empty");
    }
    // SDL_ttf reads from `bytes` for as long as the font is open. Locals are destroyed in reverse
    // order, so the font closes first, then the library stops, then the bytes go; keep these
    // declarations in this order.
    const TtfSession ttf;
    const std::unique_ptr<TTF_Font, FontCloser> font(TTF_OpenFontRW(
        SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, kProbeSize));
    if (!font) {
        throw FontError(name + " is not a font that can be read (" + TTF_GetError() + ")");
    }
    for (const char32_t codePoint : codePoints) {
        if (TTF_GlyphIsProvided32(font.get(), codePoint) == 0) {
            throw FontError(name + " has no glyph for " + codePointName(codePoint) +
                            ", which the game draws");
        }
        // A space must be provided but has no ink, so the blank check below would reject it.
        if (codePoint == U' ') {
            continue;
        }
        const std::unique_ptr<SDL_Surface, SurfaceFreer> glyph(
            TTF_RenderGlyph32_Blended(font.get(), codePoint, SDL_Color{0, 0, 0, 255}));
        if (!glyph || !hasInk(*glyph)) {
            throw FontError(
                name + " cannot draw its glyph for " + codePointName(codePoint) +
                (glyph ? std::string(": it comes out blank") : ": " + std::string(TTF_GetError())) +
                " (is the file cut short?)");
        }
    }
}

}  // namespace platform
