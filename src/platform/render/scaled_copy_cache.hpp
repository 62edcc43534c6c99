#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/image/texture.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

// Opaque UI images kept scaled to the size they are drawn at (the catalogue's thumbnails, a
// small picture shown several times larger). SDL's software renderer scales a texture pixel by
// pixel every time it is drawn, but copies one of the right size row by row, several times
// faster; scrolling moves the images without changing their size, so the copy is made once.
// The copy is made by the same SDL scaling, so it looks the same. Copies the last frame did not
// draw are dropped when the next one ends.
class ScaledCopyCache {
public:
    // Bigger images are scaled as they are drawn: few of them fit on the screen anyway.
    static constexpr int kLargestArea = 512 * 512;

    explicit ScaledCopyCache(SDL_Renderer* renderer) : renderer_(renderer) {}

    // `uploaded`, the renderer's copy of `texture`, cut to `source` and scaled to width x
    // height pixels; null when it is too big to keep. Leaves the render target as it was (the
    // caller sets its clip rectangle again: a change of target resets it).
    SDL_Texture* get(const std::shared_ptr<Texture>& texture, SDL_Texture* uploaded,
                     const SDL_Rect& source, int width, int height);
    // Drops the copies not drawn since the last call.
    void endFrame();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::uint64_t version = 0;
        SDL_Rect source{};
        SdlPtr<SDL_Texture> scaled;
        bool used = false;
    };
    struct Key {
        const Texture* texture;
        int width;
        int height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return std::hash<const void*>{}(key.texture) ^
                   (static_cast<std::size_t>(key.width) * 73856093u) ^
                   (static_cast<std::size_t>(key.height) * 19349663u);
        }
    };

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace platform
