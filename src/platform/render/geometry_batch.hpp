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
// the same texture. Its lists keep their capacity, so a steady frame allocates nothing.
class GeometryBatch {
public:
    explicit GeometryBatch(SDL_Renderer* renderer) : renderer_(renderer) {}

    // A rectangle on the screen (SDL's pixels) showing `source` of `texture`, or a plain colour
    // when texture is null.
    void rect(SDL_Texture* texture, const SDL_FRect& target, const UvRect& source,
              SDL_Color color);
    // Triangles, three vertices each.
    void triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count);
    // Draws everything collected so far.
    void flush();

    long long drawCalls() const { return drawCalls_; }

private:
    void use(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    long long drawCalls_ = 0;
};

}  // namespace platform
