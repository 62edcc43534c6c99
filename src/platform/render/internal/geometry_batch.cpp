/*
 * Gathers rectangles and triangles until the kind of draw, the texture or the blending changes,
 * then hands the run to SDL. Every item passes through use(), which flushes the old run before the
 * new state is set, so items reach SDL in the order they were added. Only one pair of lists is
 * filled at a time: fills with their colours, or vertices with their indices. flush() empties that
 * pair but keeps the state, so the same run can go on after it.
 */
#include "platform/render/internal/geometry_batch.hpp"

namespace platform {

namespace {

bool sameColor(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

}  // namespace

void GeometryBatch::use(Kind kind, SDL_Texture* texture, bool blend) {
    if (kind != kind_ || texture != texture_ || blend != blend_) {
        // Must come before the assignments: flush() draws the waiting items with the kind, texture
        // and blending still held in the members.
        flush();
        kind_ = kind;
        texture_ = texture;
        blend_ = blend;
    }
}

void GeometryBatch::rect(SDL_Texture* texture, const SDL_FRect& target, const UvRect& source,
                         SDL_Color color, bool blend) {
    if (texture == nullptr) {
        // `blend` is passed over here: flushFills() picks the blending from each colour's alpha,
        // and a constant value keeps opaque and translucent fills in one batch.
        use(Kind::Fill, nullptr, true);
        fills_.push_back(target);
        fillColors_.push_back(color);
        return;
    }
    use(Kind::Geometry, texture, blend);
    const int first = static_cast<int>(vertices_.size());
    const float right = target.x + target.w;
    const float bottom = target.y + target.h;
    // Clockwise from the upper left, so corners 0 and 2 are opposite; copyOne() rebuilds the
    // rectangle from those two. The second rectangle of a batch starts at vertex 4 and adds
    // indices 4, 5, 6, 4, 6, 7.
    vertices_.push_back({{target.x, target.y}, color, {source.left, source.top}});
    vertices_.push_back({{right, target.y}, color, {source.right, source.top}});
    vertices_.push_back({{right, bottom}, color, {source.right, source.bottom}});
    vertices_.push_back({{target.x, bottom}, color, {source.left, source.bottom}});
    for (const int corner : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(first + corner);
    }
}

void GeometryBatch::triangles(SDL_Texture* texture, const SDL_Vertex* vertices, int count) {
    use(Kind::Geometry, texture, true);
    for (int i = 0; i < count; ++i) {
        indices_.push_back(static_cast<int>(vertices_.size()));
        vertices_.push_back(vertices[i]);
    }
}

void GeometryBatch::flushFills() {
    // One call for each run of one colour; an opaque colour is written without blending.
    std::size_t begin = 0;
    while (begin < fills_.size()) {
        std::size_t end = begin + 1;
        // Only neighbours are joined, because overlapping fills must keep their order: colours A,
        // A, B, A make three calls, not two.
        while (end < fills_.size() && sameColor(fillColors_[end], fillColors_[begin])) {
            ++end;
        }
        const SDL_Color color = fillColors_[begin];
        const int count = static_cast<int>(end - begin);
        SDL_SetRenderDrawBlendMode(renderer_,
                                   color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectsF(renderer_, fills_.data() + begin, count);
        ++drawCalls_;
        begin = end;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    fills_.clear();
    fillColors_.clear();
}

bool GeometryBatch::copyOne() {
    // Four vertices can only be one rectangle from rect(); upright, it is a plain copy, which
    // saves SDL's software renderer from working the rectangle out of the triangles again.
    const SDL_Vertex& first = vertices_[0];
    const SDL_Vertex& last = vertices_[2];
    // A mirrored or empty source cannot be given as an SDL_Rect with a positive size, so it is
    // left to SDL_RenderGeometry.
    if (first.tex_coord.x >= last.tex_coord.x || first.tex_coord.y >= last.tex_coord.y) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture_, nullptr, nullptr, &width, &height);
    const SDL_Rect source = wholeTexels(
        {first.tex_coord.x, first.tex_coord.y, last.tex_coord.x, last.tex_coord.y}, width, height);
    const SDL_FRect target{first.position.x, first.position.y, last.position.x - first.position.x,
                           last.position.y - first.position.y};
    SDL_SetTextureBlendMode(texture_, blend_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    // One tint serves the whole copy, as rect() gives its four corners the same colour.
    SDL_SetTextureColorMod(texture_, first.color.r, first.color.g, first.color.b);
    SDL_SetTextureAlphaMod(texture_, first.color.a);
    SDL_RenderCopyF(renderer_, texture_, &source, &target);
    // The tint stays on the texture after the copy, so it is put back to white for later draws
    // that set none.
    SDL_SetTextureColorMod(texture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture_, 255);
    return true;
}

void GeometryBatch::flush() {
    if (kind_ == Kind::Fill) {
        flushFills();
        return;
    }
    // When copyOne() declines it has drawn nothing, and the branch below draws the same four
    // vertices as triangles. With nothing collected neither branch runs and no draw is counted.
    if (texture_ != nullptr && vertices_.size() == 4 && copyOne()) {
        ++drawCalls_;
    } else if (!indices_.empty()) {
        if (texture_ != nullptr) {
            SDL_SetTextureBlendMode(texture_, blend_ ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        }
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace platform
