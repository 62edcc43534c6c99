#pragma once

#include <SDL.h>

#include <vector>

#include "platform/render/surface_fill.hpp"

namespace platform {

// A part of a texture in 0..1 coordinates, (0, 0) its upper-left corner.
struct UvRect {
    float left = 0;
    float top = 0;
    float right = 1;
    float bottom = 1;
};

// The whole texels SDL takes from a texture of this size for `source`: it truncates the corner
// and the size it works out from the corners.
SDL_Rect wholeTexels(const UvRect& source, int width, int height);

// Collects textured triangles and hands them to SDL_RenderGeometry in one call for each run of
// the same texture and blending; plain rectangles go to SDL_RenderFillRects instead, which
// SDL's software renderer draws many times faster. Its lists keep their capacity, so a steady
// frame allocates nothing.
class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // A rectangle on the screen (SDL's pixels) showing `source` of `texture` tinted, or a plain
    // colour when texture is null. `opaque`: the texture has no transparent pixels, so with an
    // opaque tint it needs no blending. With the texture's pixels in `image` and a surface to
    // fill, the rectangle is copied straight into the surface instead, exactly as SDL would.
    void rect(SDL_Texture* texture, const SDL_FRect& target, const UvRect& source, SDL_Color color,
              bool opaque = false, const SurfaceImage* image = nullptr);
    // Triangles, three vertices each.
    void triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
    // Draws everything collected so far. Call it before changing the renderer's viewport or
    // clip rectangle: direct writes take them once after each flush.
    void flush();
    // The surface the software renderer draws on now, or null: plain rectangles, and textured
    // ones given their pixels, are then written into it directly (see surface_fill), which is
    // many times faster.
    void fillInto(SDL_Surface* surface) { fillSurface_ = surface; }
    bool fillsSurface() const { return fillSurface_ != nullptr; }
    // Draws what is pending and hands over the surface as the renderer may draw on it now, for
    // writing into it directly; only while fillsSurface(). Count those writes in `written`.
    const SurfaceTarget& surfaceNow();
    void written(long long drawCalls) { drawCalls_ += drawCalls; }

    long long drawCalls() const { return drawCalls_; }

private:
    enum class Kind { Geometry, Fill };
    void use(Kind kind, SDL_Texture* texture, bool blend);
    void drawPending();
    void flushFills();
    bool copyOne();
    const SurfaceTarget& direct();

    SDL_Renderer* renderer_;
    SDL_Surface* fillSurface_ = nullptr;
    SurfaceTarget direct_;
    bool directTaken_ = false;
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
