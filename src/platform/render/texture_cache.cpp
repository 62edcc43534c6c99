/*
 * Keeps an SDL texture for each Texture asked for, found by its address. get uploads again when
 * the version, size or format differs from the last upload; upload fills the SDL texture, making a
 * new one if the shape changed; sweep removes entries whose Texture has died. Entries hold weak
 * references, so the cache does not keep a Texture alive.
 */
#include "platform/render/texture_cache.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

namespace platform {

SDL_Texture* TextureCache::get(const std::shared_ptr<Texture>& texture) {
    Entry& entry = entries_[texture.get()];
    // The address may belong to a texture that has died and been replaced.
    if (entry.uploaded && entry.source.lock() != texture) {
        // Otherwise a newcomer with the same version, size and format would show the dead
        // texture's picture.
        entry.uploaded.reset();
    }
    if (!entry.uploaded || entry.version != texture->version() ||
        entry.width != texture->width() || entry.height != texture->height() ||
        entry.format != texture->format()) {
        entry.source = texture;
        upload(*texture, entry);
    }
    return entry.uploaded.get();
}

void TextureCache::upload(const Texture& texture, Entry& entry) {
    // The entry still holds the last upload's size and format here; they are overwritten only at
    // the end.
    const bool sameShape = entry.uploaded && entry.width == texture.width() &&
                           entry.height == texture.height() && entry.format == texture.format();
    if (!sameShape) {
        const Uint32 format = texture.format() == TextureFormat::RGBA32 ? SDL_PIXELFORMAT_RGBA32
                                                                        : SDL_PIXELFORMAT_RGB24;
        entry.uploaded.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC,
                                               texture.width(), texture.height()));
        if (!entry.uploaded) {
            // The entry is left without an SDL texture, so the next get tries again.
            throw std::runtime_error(std::string("cannot make a texture: ") + SDL_GetError());
        }
        SDL_SetTextureBlendMode(entry.uploaded.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.uploaded.get(), SDL_ScaleModeNearest);
    }
    const std::size_t rowBytes =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.channels());
    const auto rows = static_cast<std::size_t>(texture.height());
    flipped_.resize(rowBytes * rows);
    const std::uint8_t* source = texture.pixels().data();
    for (std::size_t row = 0; row < rows; ++row) {
        // Turns the rows upside down: of three rows, row 0 takes source row 2.
        std::memcpy(flipped_.data() + row * rowBytes, source + (rows - 1 - row) * rowBytes,
                    rowBytes);
    }
    SDL_UpdateTexture(entry.uploaded.get(), nullptr, flipped_.data(), static_cast<int>(rowBytes));
    entry.version = texture.version();
    entry.width = texture.width();
    entry.height = texture.height();
    entry.format = texture.format();
}

void TextureCache::sweep() {
    std::erase_if(entries_, [](const auto& item) { return item.second.source.expired(); });
}

}  // namespace platform
