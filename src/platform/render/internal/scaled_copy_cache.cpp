/*
 * Keeps scaled copies of texture parts, as a texture, as pixels or as pixels with their alpha
 * parts, so the scaling need not be repeated while a copy stays in use. get() finds or reserves an
 * entry, empties it if its source has changed, and has make() render what is lacking. It returns
 * null when a copy is too large, exceeds the frame's allowance or cannot be made. endFrame()
 * renews that allowance and sweeps the entries.
 */
#include "platform/render/internal/scaled_copy_cache.hpp"

#include "platform/render/internal/drop_unused.hpp"
#include "platform/render/internal/texture_read_back.hpp"

namespace platform {

namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

ScaledCopyCache::Entry* ScaledCopyCache::entryFor(const void* texture, const SDL_Rect& source,
                                                  int width, int height) {
    if (width <= 0 || height <= 0 || width * height > kLargestArea) {
        return nullptr;
    }
    const Key key{texture, source.x, source.y, width, height};
    // A key already held costs nothing, so it is still served once the frame's allowance for new
    // copies is spent.
    if (!entries_.contains(key)) {
        if (madeThisFrame_ + width * height > kMostMadeAFrame) {
            return nullptr;
        }
        madeThisFrame_ += width * height;
    }
    Entry& entry = entries_[key];
    entry.used = true;
    return &entry;
}

bool ScaledCopyCache::holds(const Entry& entry, Keep keep) {
    switch (keep) {
        case Keep::Texture:
            return entry.scaled != nullptr;
        case Keep::Pixels:
            return !entry.pixels.empty();
        case Keep::PixelsAndAlphaParts:
            return !entry.pixels.empty() && entry.partsMade;
    }
    return false;
}

const ScaledCopyCache::Scaled* ScaledCopyCache::get(const std::shared_ptr<Texture>& texture,
                                                    SDL_Texture* uploaded, const SDL_Rect& source,
                                                    int width, int height, Keep keep) {
    Entry* entry = entryFor(texture.get(), source, width, height);
    if (entry == nullptr) {
        return nullptr;
    }
    // The key holds a bare address, which a new texture can take over after the old one is gone;
    // the weak pointer tells them apart. The key also leaves out the source's size, so the whole
    // rectangle is compared.
    const bool current = entry->texture.lock() == texture && entry->version == texture->version() &&
                         sameRect(entry->source, source);
    if (!current) {
        *entry = Entry{};
        // The reset wiped the mark entryFor() had set.
        entry->used = true;
        entry->texture = texture;
        entry->version = texture->version();
        entry->source = source;
    }
    if (!holds(*entry, keep) && !make(*entry, uploaded, source, width, height, keep)) {
        return nullptr;
    }
    entry->made.texture = entry->scaled.get();
    entry->made.image =
        entry->pixels.empty() ? SurfaceImage{} : SurfaceImage{entry->pixels.data(), width, height};
    if (keep == Keep::PixelsAndAlphaParts && !entry->partsMade) {
        entry->made.parts = alphaPartsOf(entry->made.image, order_);
        entry->partsMade = true;
    }
    return &entry->made;
}

bool ScaledCopyCache::make(Entry& entry, SDL_Texture* uploaded, const SDL_Rect& source, int width,
                           int height, Keep keep) {
    // Pixels read back need the texture only while they are read: unless a draw asked for it
    // before, it goes again after.
    const bool hadTexture = entry.scaled != nullptr;
    SdlPtr<SDL_Texture> scaled = std::move(entry.scaled);
    if (!scaled) {
        scaled.reset(SDL_CreateTexture(renderer_, sdlFormatOf(order_), SDL_TEXTUREACCESS_TARGET,
                                       width, height));
        if (!scaled) {
            return false;
        }
        SDL_SetTextureScaleMode(scaled.get(), SDL_ScaleModeNearest);
        SDL_Texture* target = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, scaled.get());
        // Blending is off for this copy so that the source's alpha is written as it is, not mixed
        // with whatever the new target holds. The source's blend mode and the renderer's target
        // are put back afterwards, since later drawing relies on both.
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        SDL_GetTextureBlendMode(uploaded, &blend);
        SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_NONE);
        const SDL_Rect whole{0, 0, width, height};
        SDL_RenderCopy(renderer_, uploaded, &source, &whole);
        SDL_SetTextureBlendMode(uploaded, blend);
        SDL_SetRenderTarget(renderer_, target);
        SDL_SetTextureBlendMode(scaled.get(), SDL_BLENDMODE_NONE);
    }
    if (keep == Keep::Texture) {
        entry.scaled = std::move(scaled);
        return true;
    }
    if (entry.pixels.empty()) {
        entry.pixels = readTexturePixels(renderer_, scaled.get(), width, height, order_);
    }
    if (hadTexture) {
        entry.scaled = std::move(scaled);
    }
    // An empty read-back counts as failure; the entry stays without pixels, and the next get() for
    // them tries again.
    return !entry.pixels.empty();
}

void ScaledCopyCache::endFrame() {
    dropUnused(entries_);
    madeThisFrame_ = 0;
}

}  // namespace platform
