#pragma once

#include <SDL.h>

#include <algorithm>

namespace platform {

// SDL_IntersectRect's cut, made here: it runs for every fill and copy of a frame, thousands of
// calls into the library otherwise. `cut` is whole only when it returns true.
inline bool intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& cut) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) {
        return false;
    }
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    cut = {left, top, std::min(a.x + a.w, b.x + b.w) - left, std::min(a.y + a.h, b.y + b.h) - top};
    return cut.w > 0 && cut.h > 0;
}

}  // namespace platform
