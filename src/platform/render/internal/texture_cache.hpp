#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/image/pixel_order.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/internal/surface_fill.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

// The renderer's copies of the game's textures. A texture is uploaded when first drawn and
// again whenever its version() moved on (Texture::apply); sweep() drops the copies of textures
// nobody holds any more, and of those not drawn since the last sweep (thumbnails scrolled out
// of view, which the catalogue keeps by the thousand), which are uploaded again when they
// return. The upload turns rows upside down, so SDL's top row is the
// texture's top row.
//
// The upload also notes whether the texture is opaque, and whether it is one colour throughout
// (a plain tile): such a sprite is drawn as a filled rectangle, many times faster than a
// textured one with SDL's software renderer. Asked to, it also keeps the uploaded pixels, for
// drawing straight into the software renderer's surface.
class TextureCache {
public:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        bool uniform = false;
        SDL_Color color{255, 255, 255, 255};  // of a uniform texture
        SurfaceImage image;                   // the pixels, when asked to keep them
    };

    // Uploads in the frame's pixel order, so the software renderer copies them row by row and
    // the engine's own rasteriser copies the kept pixels as they are.
    explicit TextureCache(SDL_Renderer* renderer, PixelOrder order)
        : renderer_(renderer), order_(order) {}

    const Uploaded& get(const std::shared_ptr<Texture>& texture, bool keepPixels = false);
    void sweep();
    std::size_t size() const { return entries_.size(); }
    PixelOrder pixelOrder() const { return order_; }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        SdlPtr<SDL_Texture> owned;
        Uploaded uploaded;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        TextureFormat format = TextureFormat::RGBA32;
        std::vector<std::uint32_t> kept;
        bool used = false;  // asked for since the last sweep
    };
    void upload(const Texture& texture, Entry& entry, bool keepPixels);

    SDL_Renderer* renderer_;
    PixelOrder order_;
    std::unordered_map<const Texture*, Entry> entries_;
    std::array<std::pair<const Texture*, Entry*>, 8> recent_{};  // two for each hash of an address
    std::vector<std::uint8_t> flipped_;
    std::vector<std::uint8_t> converted_;
};

}  // namespace platform
