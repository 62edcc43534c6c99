#include "platform/render/scaled_copy_cache.hpp"

namespace platform {

namespace {

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

SDL_Texture* ScaledCopyCache::get(const std::shared_ptr<Texture>& texture, SDL_Texture* uploaded,
                                  const SDL_Rect& source, int width, int height) {
    if (width <= 0 || height <= 0 || width * height > kLargestArea) {
        return nullptr;
    }
    Entry& entry = entries_[{texture.get(), width, height}];
    entry.used = true;
    const bool current = entry.scaled && entry.texture.lock() == texture &&
                         entry.version == texture->version() && sameRect(entry.source, source);
    if (current) {
        return entry.scaled.get();
    }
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
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_NONE);
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderCopy(renderer_, uploaded, &source, &whole);
    SDL_SetRenderTarget(renderer_, target);
    SDL_SetTextureBlendMode(entry.scaled.get(), SDL_BLENDMODE_NONE);
    entry.texture = texture;
    entry.version = texture->version();
    entry.source = source;
    return entry.scaled.get();
}

void ScaledCopyCache::endFrame() {
    for (auto at = entries_.begin(); at != entries_.end();) {
        if (!at->second.used) {
            at = entries_.erase(at);
            continue;
        }
        at->second.used = false;
        ++at;
    }
}

}  // namespace platform
