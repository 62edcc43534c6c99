#pragma once

#include <SDL.h>

#include <string>

namespace platform {

// A UI text the last frame drew: its words, its box (SDL's pixels, origin upper-left) and
// whether its glyphs reach past the box (a word wider than the box, more lines than its height
// holds).
struct DrawnText {
    std::string text;
    SDL_FRect box{};
    bool overflows = false;
};

}  // namespace platform
