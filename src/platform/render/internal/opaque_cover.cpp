/*
 * Cuts an opaque fill down to the pixels that no later opaque element will overwrite. Covers are
 * recorded in drawing order; visibleParts() then clips those drawn after the fill to it and hands
 * them as holes to subtractRects(), which slices the remainder into bands. The member vectors
 * other than covers_ are scratch space.
 */
#include "platform/render/internal/opaque_cover.hpp"

#include <algorithm>

namespace platform {

void OpaqueCover::add(int order, const SDL_Rect& rect) {
    if (rect.w > 0 && rect.h > 0) {
        covers_.push_back({order, rect});
    }
}

void OpaqueCover::visibleParts(const SDL_Rect& fill, int order, std::vector<SDL_Rect>& parts) {
    parts.clear();
    holes_.clear();
    // Covers are sorted by order, so a binary search finds the first one strictly later: with
    // orders 1, 3, 3, 5 a fill of order 3 starts at 5, and its own cover does not hide it.
    const auto later =
        std::upper_bound(covers_.begin(), covers_.end(), order,
                         [](int at, const Cover& cover) { return at < cover.order; });
    for (auto cover = later; cover != covers_.end(); ++cover) {
        SDL_Rect hole;
        if (SDL_IntersectRect(&fill, &cover->rect, &hole) == SDL_TRUE) {
            if (hole.x == fill.x && hole.y == fill.y && hole.w == fill.w && hole.h == fill.h) {
                return;  // hidden whole
            }
            holes_.push_back(hole);
        }
    }
    subtractRects(fill, holes_, parts, rows_, spans_);
}

void subtractRects(const SDL_Rect& from, const std::vector<SDL_Rect>& holes,
                   std::vector<SDL_Rect>& parts, std::vector<int>& rows,
                   std::vector<SDL_Rect>& spans) {
    if (holes.empty()) {
        parts.push_back(from);
        return;
    }
    // Bands between the rows where a hole starts or ends; within a band every hole spans it
    // whole or misses it.
    rows.clear();
    rows.push_back(from.y);
    rows.push_back(from.y + from.h);
    // A 10 by 10 fill at 0, 0 with a hole at 2, 3 sized 4 by 5 has rows 0, 3, 8, 10; the middle
    // band leaves 0 to 2 and 6 to 10.
    for (const SDL_Rect& hole : holes) {
        rows.push_back(hole.y);
        rows.push_back(hole.y + hole.h);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    const int right = from.x + from.w;
    for (std::size_t band = 0; band + 1 < rows.size(); ++band) {
        const int top = rows[band];
        const int bottom = rows[band + 1];
        spans.clear();
        for (const SDL_Rect& hole : holes) {
            if (hole.y <= top && hole.y + hole.h >= bottom) {
                spans.push_back(hole);
            }
        }
        std::sort(spans.begin(), spans.end(),
                  [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
        int at = from.x;
        for (const SDL_Rect& span : spans) {
            if (span.x > at) {
                parts.push_back({at, top, span.x - at, bottom - top});
            }
            // Holes may overlap: after one from 2 to 8, another from 3 to 5 must not pull the
            // position back.
            at = std::max(at, span.x + span.w);
        }
        if (at < right) {
            parts.push_back({at, top, right - at, bottom - top});
        }
    }
}

}  // namespace platform
