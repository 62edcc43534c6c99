#include "platform/render/internal/corner_cache.hpp"

#include "platform/render/internal/drop_unused.hpp"
#include "platform/render/internal/texture_read_back.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

namespace {

std::uint32_t packed(SDL_Color color) {
    return static_cast<std::uint32_t>(color.a) << 24 | static_cast<std::uint32_t>(color.r) << 16 |
           static_cast<std::uint32_t>(color.g) << 8 | color.b;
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
    SdlPtr<SDL_Texture> scratch(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_TARGET, width, height));
    if (!scratch) {
        return false;
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scratch.get());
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
    SDL_SetRenderTarget(renderer_, target);
    entry.pixels = readTexturePixels(renderer_, scratch.get(), width, height);
    if (entry.pixels.empty()) {
        return false;
    }
    entry.image = {entry.pixels.data(), width, height};
    return true;
}

void CornerCache::endFrame() {
    dropUnused(entries_);
}

}  // namespace platform
