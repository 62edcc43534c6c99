#pragma once

#include <SDL.h>

#include <vector>

namespace platform {

// A part of a texture in 0..1 coordinates, (0, 0) its upper-left corner.
struct UvRect {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

// Collects textured triangles and hands them to SDL_RenderGeometry in one call for each run of
// the same texture and blending; plain rectangles go to SDL_RenderFillRects instead, which
// SDL's software renderer draws many times faster. Its lists keep their capacity, so a steady
// frame allocates nothing.
class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // A rectangle on the screen (SDL's pixels) showing `source` of `texture` tinted, or a plain
    // colour when texture is null. `opaque`: the texture has no transparent pixels, so with an
    // opaque tint it needs no blending.
    void rect(SDL_Texture* texture, const SDL_FRect& target, const UvRect& source, SDL_Color color,
              bool opaque = false);
    // Triangles, three vertices each.
    void triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
    // Draws everything collected so far.
    void flush();
    // The surface the software renderer draws on now, or null: opaque plain rectangles are then
    // written into it directly (see fillOpaqueRects), which is several times faster.
    void fillInto(SDL_Surface* surface) { fillSurface_ = surface; }

    long long drawCalls() const { return drawCalls_; }

private:
    enum class Kind { Geometry, Fill };
    void use(Kind kind, SDL_Texture* texture, bool blend);
    void flushFills();
    bool copyOne();

    SDL_Renderer* renderer_;
    SDL_Surface* fillSurface_ = nullptr;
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
