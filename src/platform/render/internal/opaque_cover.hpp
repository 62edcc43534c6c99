#pragma once

#include <SDL.h>

#include <vector>

namespace platform {

// The pixels that later opaque drawing will write over, so an opaque fill drawn before them
// can leave them out: the screen's background under the catalogue's cards, a card's white
// under its thumbnail. Each cover is a rectangle of whole pixels that one element writes
// whatever lies below it (cut to its clip); only elements drawn after a fill hide it.
class OpaqueCover {
public:
    void clear() { covers_.clear(); }
    // Element `order` (drawing order, never decreasing from call to call) will write every
    // pixel of `rect`.
    void add(int order, const SDL_Rect& rect);
    // The parts of `fill`, drawn by element `order`, that no later element covers, as
    // rectangles that do not overlap, top to bottom.
    void visibleParts(const SDL_Rect& fill, int order, std::vector<SDL_Rect>& parts);

private:
    struct Cover {
        int order;
        SDL_Rect rect;
    };
    std::vector<Cover> covers_;
    std::vector<SDL_Rect> holes_;
    std::vector<int> rows_;
    std::vector<SDL_Rect> spans_;
};

// `from` without `holes` (each inside it), as rectangles that do not overlap, top to bottom.
void subtractRects(const SDL_Rect& from, const std::vector<SDL_Rect>& holes,
                   std::vector<SDL_Rect>& parts, std::vector<int>& rows,
                   std::vector<SDL_Rect>& spans);

}  // namespace platform
