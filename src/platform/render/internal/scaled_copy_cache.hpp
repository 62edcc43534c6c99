#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/image/pixel_order.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/internal/alpha_parts.hpp"
#include "platform/render/internal/surface_fill.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

// Opaque UI images kept scaled to the size they are drawn at (the catalogue's thumbnails, a
// small picture shown several times larger). SDL's software renderer scales a texture pixel by
// pixel every time it is drawn, but copies one of the right size row by row, several times
// faster; scrolling moves the images without changing their size, so the copy is made once.
// The copy is made by the same SDL scaling, so it looks the same. Drawing straight into the
// software renderer's surface, the copy's pixels are read back once and kept instead of the
// texture, so each frame copies them row by row without SDL and a thumbnail is held once; an
// image with transparent pixels is also kept cut by alpha (see alpha_parts). Copies the last
// frame did not draw are dropped when the next one ends.
class ScaledCopyCache {
public:
    // Bigger images are scaled as they are drawn: few of them fit on the screen anyway.
    static constexpr int kLargestArea = 512 * 512;
    // Pixels of new copies one frame may make: a frame that shows many new images at once (a
    // new batch of 100 buttons, before it is laid out) scales the rest as they are drawn
    // rather than keeping them all.
    static constexpr int kMostMadeAFrame = 4 * kLargestArea;

    // What a draw needs of the copy: SDL's texture, or its pixels (cut by alpha too).
    enum class Keep { Texture, Pixels, PixelsAndAlphaParts };
    struct Scaled {
        SDL_Texture* texture = nullptr;  // when a draw asked for it
        SurfaceImage image;              // when a draw asked for the pixels
        AlphaParts parts;                // when a draw asked for them
    };

    explicit ScaledCopyCache(SDL_Renderer* renderer, PixelOrder order)
        : renderer_(renderer), order_(order) {}

    // `uploaded`, the renderer's copy of `texture`, cut to `source` and scaled to width x
    // height pixels, holding at least what `keep` asks for; null when it is too big to keep,
    // over the frame's budget or cannot be made. Leaves the render target as it was (the caller
    // sets its clip rectangle again: a change of target resets it).
    const Scaled* get(const std::shared_ptr<Texture>& texture, SDL_Texture* uploaded,
                      const SDL_Rect& source, int width, int height, Keep keep);
    // Drops the copies not drawn since the last call.
    void endFrame();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::uint64_t version = 0;
        SDL_Rect source{};
        SdlPtr<SDL_Texture> scaled;
        std::vector<std::uint32_t> pixels;
        bool partsMade = false;
        Scaled made;
        bool used = false;
    };
    struct Key {
        const void* texture;
        int sourceX;
        int sourceY;
        int width;
        int height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<const void*>{}(key.texture) ^
                   (static_cast<std::size_t>(key.sourceX) * 83492791u) ^
                   (static_cast<std::size_t>(key.sourceY) * 2654435761u) ^
                   (static_cast<std::size_t>(key.width) * 73856093u) ^
                   (static_cast<std::size_t>(key.height) * 19349663u);
        }
    };

    Entry* entryFor(const void* texture, const SDL_Rect& source, int width, int height);
    static bool holds(const Entry& entry, Keep keep);
    bool make(Entry& entry, SDL_Texture* uploaded, const SDL_Rect& source, int width, int height,
              Keep keep);

    SDL_Renderer* renderer_;
    PixelOrder order_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    int madeThisFrame_ = 0;
};

}  // namespace platform
