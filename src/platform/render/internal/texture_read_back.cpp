/*
 * Copies a texture's pixels into memory by making it the render target for a single read, which
 * requires a texture created with target access.
 */
#include "platform/render/internal/texture_read_back.hpp"

namespace platform {

std::vector<std::uint32_t> readTexturePixels(SDL_Renderer* renderer, SDL_Texture* texture,
                                             int width, int height, PixelOrder order) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) *
                                      static_cast<std::size_t>(height));
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_SetRenderTarget(renderer, texture);
    const bool read =
        SDL_RenderReadPixels(renderer, nullptr, sdlFormatOf(order), pixels.data(), width * 4) == 0;
    // Restored before the result is examined, so a failed read leaves the old target too.
    SDL_SetRenderTarget(renderer, target);
    if (!read) {
        pixels.clear();
    }
    return pixels;
}

}  // namespace platform
