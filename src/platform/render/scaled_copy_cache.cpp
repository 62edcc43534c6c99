/*
 * Makes scaled copies by drawing an uploaded texture into a render-target texture of the wanted
 * size, and hands the same copy out until something it was made from changes. get finds the entry
 * through entryFor, checks it, and calls make when it is missing or stale. What get returns lives
 * inside the entry, its image pointing at the entry's pixels, so it must not be used after the
 * entry is remade or dropped.
 */
#include "platform/render/scaled_copy_cache.hpp"

#include "platform/render/drop_unused.hpp"

namespace platform {

namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

ScaledCopyCache::Entry* ScaledCopyCache::entryFor(const void* texture, const SDL_Rect& source,
                                                  int width, int height) {
    // An empty size has nothing to scale; it and a size over kLargestArea leave no entry behind.
    if (width <= 0 || height <= 0 || width * height > kLargestArea) {
        return nullptr;
    }
    Entry& entry = entries_[{texture, source.x, source.y, width, height}];
    entry.used = true;
    return &entry;
}

const ScaledCopyCache::Scaled* ScaledCopyCache::get(const std::shared_ptr<Texture>& texture,
                                                    SDL_Texture* uploaded, const SDL_Rect& source,
                                                    int width, int height, Keep keep) {
    Entry* entry = entryFor(texture.get(), source, width, height);
    if (entry == nullptr) {
        return nullptr;
    }
    // The weak pointer catches a new texture at a dead one's address. A copy that kept more than
    // is asked for still serves, so the Keep values must stay ordered from least to most.
    const bool current = entry->scaled && entry->texture.lock() == texture &&
                         entry->version == texture->version() && sameRect(entry->source, source) &&
                         entry->kept >= keep;
    if (current) {
        return &entry->made;
    }
    const Scaled* made = make(*entry, uploaded, source, width, height, keep);
    entry->texture = texture;
    entry->version = texture->version();
    return made;
}

const ScaledCopyCache::Scaled* ScaledCopyCache::make(Entry& entry, SDL_Texture* uploaded,
                                                     const SDL_Rect& source, int width, int height,
                                                     Keep keep) {
    // Width and height are in the key, so a remake can draw into the texture the entry already
    // has.
    if (!entry.scaled) {
        entry.scaled.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_TARGET, width, height));
        if (!entry.scaled) {
            return nullptr;
        }
        SDL_SetTextureScaleMode(entry.scaled.get(), SDL_ScaleModeNearest);
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, entry.scaled.get());
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(uploaded, &blend);
    // Without blending, the source's pixels replace whatever the target held.
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_NONE);
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderCopy(renderer_, uploaded, &source, &whole);
    SDL_SetTextureBlendMode(uploaded, blend);
    entry.pixels.clear();
    entry.kept = Keep::Texture;
    if (keep != Keep::Texture) {
        entry.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // Reads from the current target, so it must come before the old one is set again. If it
        // fails, kept stays at Texture and a later request for pixels makes the copy again.
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, entry.pixels.data(),
                                 width * 4) == 0) {
            entry.kept = keep;
        } else {
            entry.pixels.clear();
        }
    }
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(entry.scaled.get(), SDL_BLENDMODE_NONE);
    entry.source = source;
    entry.made.texture = entry.scaled.get();
    entry.made.image =
        entry.pixels.empty() ? SurfaceImage{} : SurfaceImage{entry.pixels.data(), width, height};
    entry.made.parts =
        entry.kept == Keep::PixelsAndAlphaParts ? alphaPartsOf(entry.made.image) : AlphaParts{};
    return &entry.made;
}

void ScaledCopyCache::endFrame() {
    dropUnused(entries_);
}

}  // namespace platform
