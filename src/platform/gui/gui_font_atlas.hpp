#pragma once

#include <SDL.h>
#include <imgui.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/image/pixel_order.hpp"

namespace platform {

// The GUI's fonts, each baked at a pixel size the GUI draws text at, so a glyph lands on the
// screen texel for pixel, never scaled from a larger base. The atlas learns its sizes from the
// draw calls: a size not baked yet is drawn from the nearest baked one of its face until the
// next `update()`, which bakes the atlas again with the sizes in use. Its pixels live once, in
// the SDL texture (white ink, the atlas's 8-bit coverage as alpha); Dear ImGui's copy is freed
// as soon as it is uploaded.
class GuiFontAtlas {
public:
    // Sizes round to whole pixels; larger text is drawn scaled from this size.
    static constexpr int kLargestBakedSize = 64;
    // The atlas bakes at most as many glyphs' pixels as two faces at the largest size take (a
    // face's glyphs grow with its size squared); a size that does not fit is drawn scaled from
    // the nearest baked one.
    static constexpr int kSizeBudget = 2 * kLargestBakedSize * kLargestBakedSize;
    // A baked size that no text used in this many updates is dropped at the next bake.
    static constexpr long kKeptUpdates = 120;

    // Comfortaa regular and bold from `fontsFolder`, starting with regular at `startSize`; the
    // texture is made in the frame's pixel order.
    GuiFontAtlas(SDL_Renderer* renderer, const std::filesystem::path& fontsFolder, float startSize,
                 PixelOrder order);
    GuiFontAtlas(const GuiFontAtlas&) = delete;
    GuiFontAtlas& operator=(const GuiFontAtlas&) = delete;
    ~GuiFontAtlas();

    // The font to draw text of this face and size with; notes that the size is in use.
    ImFont* font(bool bold, float pixelSize);
    // Between frames: bakes and uploads the atlas again when text asked for a size it lacks.
    // Returns true when it did.
    bool update();

    // True when text of this face and size draws from a font baked at its size.
    bool holds(bool bold, float pixelSize) const;

    // What Dear ImGui draws with (its contexts share this atlas).
    ImFontAtlas* imguiAtlas() { return &atlas_; }
    int width() const { return atlas_.TexWidth; }
    int height() const { return atlas_.TexHeight; }
    // The bytes the atlas holds: its texture (4 a pixel) and whatever CPU copy is left.
    std::size_t bytes() const;

private:
    struct Face {
        bool bold = false;
        int size = 0;
        long lastUsed = 0;
        ImFont* font = nullptr;
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    void bake(std::vector<Face> faces);
    void upload();

    SDL_Renderer* renderer_;
    PixelOrder order_;
    std::vector<unsigned char> regularBytes_;
    std::vector<unsigned char> boldBytes_;
    ImFontAtlas atlas_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    std::vector<Face> baked_;
    std::vector<Face> missing_;  // asked for since the last update, not baked
    long updates_ = 0;
};

}  // namespace platform
