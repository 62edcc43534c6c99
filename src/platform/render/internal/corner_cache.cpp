#include "platform/render/internal/corner_cache.hpp"

#include <utility>

#include "platform/render/internal/draw_color.hpp"
#include "platform/render/internal/drop_unused.hpp"
#include "platform/render/internal/texture_read_back.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

const SurfaceImage* CornerCache::get(int width, int height, const UvRect& uv, SDL_Color color,
                                     SDL_Color below) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    const int quarter = (uv.left > 0 ? 1 : 0) + (uv.top > 0 ? 2 : 0);
    Entry& entry =
        entries_[{width, height, quarter, packedPixel(color, order_), packedPixel(below, order_)}];
    entry.used = true;
    if (entry.pixels.empty() && !make(entry, width, height, uv, color, below)) {
        return nullptr;
    }
    return &entry.image;
}

bool CornerCache::make(Entry& entry, int width, int height, const UvRect& uv, SDL_Color color,
                       SDL_Color below) {
    // The scaled quarter blitted onto the plain colour: the pixels SDL draws there.
    const Scaled* made = scaled(width, height, uv);
    if (made == nullptr) {
        return false;
    }
    SDL_Surface* quarter = made->pixels.get();
    entry.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                        packedPixel({below.r, below.g, below.b, 255}, order_));
    SdlPtr<SDL_Surface> onto(SDL_CreateRGBSurfaceWithFormatFrom(
        entry.pixels.data(), width, height, 32, width * 4, sdlFormatOf(order_)));
    SDL_Rect all{0, 0, width, height};
    SDL_Rect into = all;
    if (!onto || SDL_SetSurfaceColorMod(quarter, color.r, color.g, color.b) != 0 ||
        SDL_SetSurfaceAlphaMod(quarter, color.a) != 0 ||
        SDL_LowerBlit(quarter, &all, onto.get(), &into) != 0) {
        entry.pixels.clear();
        return false;
    }
    entry.image = {entry.pixels.data(), width, height};
    return true;
}

bool CornerCache::readDisc() {
    int width = 0;
    int height = 0;
    if (SDL_QueryTexture(disc_, nullptr, nullptr, &width, &height) != 0) {
        return false;
    }
    // Copied unblended onto a target of the surface's format, and read back.
    SdlPtr<SDL_Texture> scratch(
        SDL_CreateTexture(renderer_, sdlFormatOf(order_), SDL_TEXTUREACCESS_TARGET, width, height));
    if (!scratch) {
        return false;
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scratch.get());
    SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, disc_, nullptr, nullptr);
    SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, target);
    const std::vector<std::uint32_t> pixels =
        readTexturePixels(renderer_, scratch.get(), width, height, order_);
    SdlPtr<SDL_Surface> disc(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, sdlFormatOf(otherOrder(order_))));
    if (pixels.empty() || !disc ||
        SDL_ConvertPixels(width, height, sdlFormatOf(order_), pixels.data(), width * 4,
                          sdlFormatOf(otherOrder(order_)), disc->pixels, disc->pitch) != 0) {
        return false;
    }
    discPixels_ = std::move(disc);
    return true;
}

const CornerCache::Scaled* CornerCache::scaled(int width, int height, const UvRect& uv) {
    if (width <= 0 || height <= 0 || (!discPixels_ && !readDisc())) {
        return nullptr;
    }
    const int quarter = (uv.left > 0 ? 1 : 0) + (uv.top > 0 ? 2 : 0);
    Entry& entry = entries_[{width, height, quarter, 0, 0}];
    entry.used = true;
    if (!entry.scaled.pixels) {
        // As SDL's software renderer copies the disc scaled, tinted and blended: the quarter's
        // texels stretched linearly into a surface of the disc's format, which its blit then
        // tints and blends.
        SdlPtr<SDL_Surface> made(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, sdlFormatOf(otherOrder(order_))));
        SDL_Rect texels = wholeTexels(uv, discPixels_->w, discPixels_->h);
        if (!made || SDL_SoftStretchLinear(discPixels_.get(), &texels, made.get(), nullptr) != 0) {
            return nullptr;
        }
        SDL_SetSurfaceBlendMode(made.get(), SDL_BLENDMODE_BLEND);
        entry.scaled.parts = blitPartsOf(*made);
        entry.scaled.pixels = std::move(made);
    }
    return &entry.scaled;
}

void CornerCache::endFrame() {
    dropUnused(entries_);
}

}  // namespace platform
