/*
 * Gathers textured rectangles and triangles into one vertex list and one index list, and submits
 * them with SDL_RenderGeometry. use() runs before vertices are added, so the pending lists belong
 * to one texture at a time; a change of texture first draws what came before, which keeps the
 * drawing order. What is left at the end waits for an outside call to flush().
 */
#include "platform/render/geometry_batch.hpp"

namespace platform {

void GeometryBatch::use(SDL_Texture* texture) {
    if (texture != texture_) {
        flush();
        texture_ = texture;
    }
}

void GeometryBatch::rect(SDL_Texture* texture, const SDL_FRect& target, const UvRect& source,
                         SDL_Color color) {
    use(texture);
    // Taken after use(), which may have emptied the lists. With 8 vertices pending, the two
    // triangles are 8, 9, 10 and 8, 10, 11.
    const int first = static_cast<int>(vertices_.size());
    const float right = target.x + target.w;
    const float bottom = target.y + target.h;
    vertices_.push_back({{target.x, target.y}, color, {source.left, source.top}});
    vertices_.push_back({{right, target.y}, color, {source.right, source.top}});
    vertices_.push_back({{right, bottom}, color, {source.right, source.bottom}});
    vertices_.push_back({{target.x, bottom}, color, {source.left, source.bottom}});
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(first + corner);
    }
}

void GeometryBatch::triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
    use(texture);
    for (int i = 0; i < count; ++i) {
        indices_.push_back(static_cast<int>(vertices_.size()));
        vertices_.push_back(vertices[i]);
    }
}

void GeometryBatch::flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform
