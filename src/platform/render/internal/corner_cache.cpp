#include "platform/render/internal/corner_cache.hpp"

#include <utility>

#include "platform/render/internal/drop_unused.hpp"
#include "platform/render/internal/texture_read_back.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

namespace {

std::uint32_t packed(SDL_Color color) {
    return static_cast<std::uint32_t>(color.a) << 24 | static_cast<std::uint32_t>(color.r) << 16 |
           static_cast<std::uint32_t>(color.g) << 8 | color.b;
}

// What `draw` puts on a scratch target of width x height, read back; empty when SDL cannot
// make one. Leaves the render target as it was.
template <class Draw>
std::vector<std::uint32_t> drawnOnScratch(SDL_Renderer* renderer, int width, int height,
                                          Draw draw) {
    SdlPtr<SDL_Texture> scratch(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_TARGET, width, height));
    if (!scratch) {
        return {};
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, scratch.get());
    draw();
    SDL_SetRenderTarget(renderer, target);
    return readTexturePixels(renderer, scratch.get(), width, height);
}

}  // namespace

const SurfaceImage* CornerCache::get(int width, int height, const UvRect& uv, SDL_Color color,
                                     SDL_Color below) {
    if (width <= 0 || height <= 0) {
        return nullptr;
    }
    const int quarter = (uv.left > 0 ? 1 : 0) + (uv.top > 0 ? 2 : 0);
    Entry& entry = entries_[{width, height, quarter, packed(color), packed(below)}];
    entry.used = true;
    if (entry.pixels.empty() && !make(entry, width, height, uv, color, below)) {
        return nullptr;
    }
    return &entry.image;
}

bool CornerCache::make(Entry& entry, int width, int height, const UvRect& uv, SDL_Color color,
                       SDL_Color below) {
    entry.pixels = drawnOnScratch(renderer_, width, height, [&] {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, below.r, below.g, below.b, 255);
        SDL_RenderFillRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        // The corner as the batch hands it to SDL: one quad of two triangles.
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        const SDL_Vertex vertices[4] = {{{0, 0}, color, {uv.left, uv.top}},
                                        {{w, 0}, color, {uv.right, uv.top}},
                                        {{w, h}, color, {uv.right, uv.bottom}},
                                        {{0, h}, color, {uv.left, uv.bottom}}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, disc_, vertices, 4, indices, 6);
    });
    if (entry.pixels.empty()) {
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
    const std::vector<std::uint32_t> pixels = drawnOnScratch(renderer_, width, height, [&] {
        SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, disc_, nullptr, nullptr);
        SDL_SetTextureBlendMode(disc_, SDL_BLENDMODE_BLEND);
    });
    SdlPtr<SDL_Surface> disc(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (pixels.empty() || !disc ||
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4,
                          SDL_PIXELFORMAT_RGBA32, disc->pixels, disc->pitch) != 0) {
        return false;
    }
    discPixels_ = std::move(disc);
    return true;
}

SDL_Surface* CornerCache::scaled(int width, int height, const UvRect& uv) {
    if (width <= 0 || height <= 0 || (!discPixels_ && !readDisc())) {
        return nullptr;
    }
    const int quarter = (uv.left > 0 ? 1 : 0) + (uv.top > 0 ? 2 : 0);
    Entry& entry = entries_[{width, height, quarter, 0, 0}];
    entry.used = true;
    if (!entry.scaled) {
        // As SDL's software renderer copies the disc scaled, tinted and blended: the quarter's
        // texels stretched linearly into a surface of the disc's format, which its blit then
        // tints and blends.
        SdlPtr<SDL_Surface> made(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
        SDL_Rect texels = wholeTexels(uv, discPixels_->w, discPixels_->h);
        if (!made || SDL_SoftStretchLinear(discPixels_.get(), &texels, made.get(), nullptr) != 0) {
            return nullptr;
        }
        SDL_SetSurfaceBlendMode(made.get(), SDL_BLENDMODE_BLEND);
        entry.scaled = std::move(made);
    }
    return entry.scaled.get();
}

void CornerCache::endFrame() {
    dropUnused(entries_);
}

}  // namespace platform
