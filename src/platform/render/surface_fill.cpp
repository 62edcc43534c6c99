/*
 * Fills rectangles by writing pixel values directly into the surface's memory. drawableArea works
 * out once per call which pixels may be written, and every rectangle is then cut to that area,
 * which keeps the writes inside the surface. Pixels are written as 32-bit values, so the surface
 * must have four bytes a pixel.
 */
#include "platform/render/surface_fill.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform {

namespace {

// Where SDL lets the renderer draw: its viewport, cut by its clip rectangle when one is set.
SDL_Rect drawableArea(SDL_Renderer* renderer, const SDL_Rect& viewport,
                      const SDL_Surface& surface) {
    const SDL_Rect bounds{0, 0, surface.w, surface.h};
    SDL_Rect area;
    if (SDL_IntersectRect(&viewport, &bounds, &area) != SDL_TRUE) {
        return {0, 0, 0, 0};
    }
    if (SDL_RenderIsClipEnabled(renderer) == SDL_TRUE) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(renderer, &clip);
        // SDL gives the clip rectangle relative to the viewport, so it is moved into surface
        // coordinates first.
        clip.x += viewport.x;
        clip.y += viewport.y;
        const SDL_Rect open = area;
        if (SDL_IntersectRect(&open, &clip, &area) != SDL_TRUE) {
            return {0, 0, 0, 0};
        }
    }
    return area;
}

}  // namespace

void fillOpaqueRects(SDL_Renderer* renderer, SDL_Surface* surface, const SDL_FRect* rects,
                     int count, SDL_Color color) {
    SDL_RenderFlush(renderer);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer, &viewport);
    const SDL_Rect area = drawableArea(renderer, viewport, *surface);
    const std::uint32_t pixel = SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a);
    auto* const pixels = static_cast<std::uint8_t*>(surface->pixels);
    for (int i = 0; i < count; ++i) {
        const SDL_FRect& from = rects[i];
        // At viewport x 5, a rectangle at x 10.7 and 0.4 wide becomes pixel 15, one wide.
        const SDL_Rect placed{
            static_cast<int>(from.x) + viewport.x, static_cast<int>(from.y) + viewport.y,
            std::max(static_cast<int>(from.w), 1), std::max(static_cast<int>(from.h), 1)};
        SDL_Rect cut;
        if (SDL_IntersectRect(&placed, &area, &cut) != SDL_TRUE) {
            continue;
        }
        for (int row = cut.y; row < cut.y + cut.h; ++row) {
            // The pitch counts bytes and may include padding, so rows are stepped through in
            // bytes.
            auto* const line = reinterpret_cast<std::uint32_t*>(
                pixels + static_cast<std::ptrdiff_t>(row) * surface->pitch);
            std::fill_n(line + cut.x, cut.w, pixel);
        }
    }
}

}  // namespace platform
