#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/internal/draw_list.hpp"

namespace platform {

// Collects textured triangles and hands them to SDL_RenderGeometry in one call for each run of
// the same texture and blending; plain rectangles go to SDL_RenderFillRects instead, which
// SDL's software renderer draws many times faster. Its lists keep their capacity, so a steady
// frame allocates nothing.
class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // A rectangle on the screen (SDL's pixels) showing `source` of `texture` tinted, or a plain
    // colour when texture is null.
    void rect(SDL_Texture* texture, const SDL_FRect& target, const UvRect& source, SDL_Color color,
              bool blend);
    // Triangles, three vertices each.
    void triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
    // Hands SDL everything collected so far. Call it before changing the renderer's viewport
    // or clip rectangle, or writing into its surface.
    void flush();
    // Counts draws made around the batch (writes straight into the surface).
    void written(long long drawCalls) { drawCalls_ += drawCalls; }

    long long drawCalls() const { return drawCalls_; }

private:
    enum class Kind { Geometry, Fill };
    void use(Kind kind, SDL_Texture* texture, bool blend);
    void flushFills();
    bool copyOne();

    SDL_Renderer* renderer_;
    Kind kind_ = Kind::Geometry;
    SDL_Texture* texture_ = nullptr;
    bool blend_ = true;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FRect> fills_;
    std::vector<SDL_Color> fillColors_;
    long long drawCalls_ = 0;
};

}  // namespace platform
