/*
 * Holds an SDL texture for each game texture, keyed by address, and renews it when the version,
 * size or format differs. get looks in a small table of recent entries before the map, checks that
 * the address still belongs to the same owner, and calls upload if anything is stale. upload flips
 * and converts the pixels through two scratch buffers that are reused from call to call. get also
 * marks the entry as used, and sweep goes by that mark when it drops entries.
 */
#include "platform/render/internal/texture_cache.hpp"

#include "platform/render/internal/drop_unused.hpp"

#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace platform {

// `texture` must not be null. The reference points into the map's entry: later insertions do not
// move it, but a sweep may remove it.
const TextureCache::Uploaded& TextureCache::get(const std::shared_ptr<Texture>& texture,
                                                bool keepPixels) {
    // The few textures of a picture's tiles come round again and again: they skip the map. The
    // table holds two textures for each hash of an address, so two whose addresses hash alike
    // do not push each other out; the one found last is kept first.
    const auto address = reinterpret_cast<std::uintptr_t>(texture.get());
    // The top two bits of the product give 0 to 3, so a pair starts at slot 0, 2, 4 or 6; a hash
    // of 3 uses slots 6 and 7.
    const std::size_t pair = ((address * 0x9E3779B97F4A7C15ull) >> 62) * 2;
    auto& recent = recent_[pair];
    auto& older = recent_[pair + 1];
    if (recent.first != texture.get()) {
        if (older.first == texture.get()) {
            std::swap(recent, older);
        } else {
            older = recent;
            // On first sight the map makes an empty entry, whose null `owned` leads to an upload
            // below.
            recent = {texture.get(), &entries_[texture.get()]};
        }
    }
    Entry& entry = *recent.second;
    entry.used = true;
    // The address may belong to a texture that has died and been replaced: another owner.
    const bool sameOwner =
        !entry.source.owner_before(texture) && !texture.owner_before(entry.source);
    // Without this, a new texture at an old address with the same version and shape would be drawn
    // with the dead one's pixels.
    if (entry.owned && !sameOwner) {
        entry.owned.reset();
    }
    // The last condition uploads an unchanged texture once more when its pixels are first asked
    // for.
    if (!entry.owned || entry.version != texture->version() || entry.width != texture->width() ||
        entry.height != texture->height() || entry.format != texture->format() ||
        (keepPixels && entry.kept.empty())) {
        entry.source = texture;
        upload(*texture, entry, keepPixels);
    }
    return entry.uploaded;
}

namespace {

// Whether every pixel is opaque, and whether all are the same colour.
void describe(const Texture& texture, TextureCache::Uploaded& into) {
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    const auto channels = static_cast<std::size_t>(texture.channels());
    const bool hasAlpha = channels == 4;
    bool opaque = true;
    bool uniform = true;
    for (std::size_t at = 0; at < pixels.size() && (opaque || uniform); at += channels) {
        if (hasAlpha && pixels[at + 3] != 255) {
            opaque = false;
        }
        for (std::size_t c = 0; c < channels && uniform; ++c) {
            uniform = pixels[at + c] == pixels[c];
        }
    }
    into.opaque = opaque;
    // A translucent texture of one colour is not reported as uniform, because `color` carries an
    // alpha of 255.
    into.uniform = uniform && opaque;
    into.color = {pixels[0], pixels[1], pixels[2], 255};
}

}  // namespace

void TextureCache::upload(const Texture& texture, Entry& entry, bool keepPixels) {
    const bool sameShape = entry.owned && entry.width == texture.width() &&
                           entry.height == texture.height() && entry.format == texture.format();
    const Uint32 uploadFormat = sdlFormatOf(order_);
    if (!sameShape) {
        entry.owned.reset(SDL_CreateTexture(renderer_, uploadFormat, SDL_TEXTUREACCESS_STATIC,
                                            texture.width(), texture.height()));
        // Thrown before the version is recorded and with `owned` null, so the next get tries
        // again.
        if (!entry.owned) {
            throw std::runtime_error(std::string("cannot make a texture: ") + SDL_GetError());
        }
        SDL_SetTextureScaleMode(entry.owned.get(), SDL_ScaleModeNearest);
    }
    const std::size_t rowBytes =
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.channels());
    const auto rows = static_cast<std::size_t>(texture.height());
    flipped_.resize(rowBytes * rows);
    const std::uint8_t* source = texture.pixels().data();
    for (std::size_t row = 0; row < rows; ++row) {
        // With four rows, row 0 takes source row 3 and row 3 takes source row 0.
        std::memcpy(flipped_.data() + row * rowBytes, source + (rows - 1 - row) * rowBytes,
                    rowBytes);
    }
    const Uint32 format =
        texture.format() == TextureFormat::RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    // Four bytes a pixel whatever the source has: ten RGB pixels take 30 bytes in and 40 out.
    const std::size_t uploadRow = static_cast<std::size_t>(texture.width()) * 4;
    converted_.resize(uploadRow * rows);
    SDL_ConvertPixels(texture.width(), texture.height(), format, flipped_.data(),
                      static_cast<int>(rowBytes), uploadFormat, converted_.data(),
                      static_cast<int>(uploadRow));
    SDL_UpdateTexture(entry.owned.get(), nullptr, converted_.data(), static_cast<int>(uploadRow));
    entry.uploaded.texture = entry.owned.get();
    describe(texture, entry.uploaded);
    // Once kept, the pixels follow each later upload even if this caller did not ask, or the image
    // would show an old version.
    if (keepPixels || !entry.kept.empty()) {
        entry.kept.resize(converted_.size() / 4);
        std::memcpy(entry.kept.data(), converted_.data(), converted_.size());
        entry.uploaded.image = {entry.kept.data(), texture.width(), texture.height(), nullptr,
                                SurfaceImage::newStamp()};
    }
    entry.version = texture.version();
    entry.width = texture.width();
    entry.height = texture.height();
    entry.format = texture.format();
}

void TextureCache::sweep() {
    // The table holds raw pointers into entries_, so it is emptied before entries are removed.
    recent_ = {};
    for (auto& [texture, entry] : entries_) {
        // A texture that has died loses its mark even if it was drawn since the last sweep.
        entry.used = entry.used && !entry.source.expired();
    }
    dropUnused(entries_);
}

}  // namespace platform
