#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/surface_fill.hpp"

namespace platform {

// A frame's fills and copies written into the surface one horizontal band at a time. Drawn one
// after another over the whole screen, a background, the border tiles, the tiles and their
// numbers would each stream the frame through memory again; a band of the screen stays in the
// cache while everything over it is drawn, so each pixel goes out to memory about once.
//
// Each band draws the rectangles that reach it in the order they were added, cut to its rows
// (see SurfaceTarget), so the frame looks exactly as if each were drawn whole in turn. The
// lists keep their capacity, so a steady frame allocates nothing.
class SurfaceBands {
public:
    // Rows a band: 1080 pixels wide, its 32 rows take 135 KiB, well inside a core's cache.
    static constexpr int kRows = 32;

    std::size_t size() const { return draws_.size(); }
    void reserve(std::size_t draws) { draws_.reserve(draws); }
    // A plain rectangle, blended unless opaque, as fillOpaqueRects and blendFillRects draw it.
    void fill(const SDL_FRect& target, SDL_Color color) {
        draws_.push_back({target, {}, {}, {}, color, color.a != 255});
    }
    // Part of an image, as copyImage copies it.
    void copy(const SurfaceImage& image, const SDL_Rect& texels, const SDL_FRect& target,
              SDL_Color tint, bool blend) {
        draws_.push_back({target, texels, {}, image, tint, blend});
    }
    // Writes everything added so far into the surface, and forgets it.
    void draw(const SurfaceTarget& into);

private:
    struct Draw {
        SDL_FRect target;
        SDL_Rect texels;
        SDL_Rect placed;     // a fill's pixels, once placed
        SurfaceImage image;  // none for a fill
        SDL_Color color;
        bool blend;
    };

    std::vector<Draw> draws_;  // placed when drawn
    std::vector<int> firstBand_;
    std::vector<int> endBand_;
    std::vector<std::uint32_t> bandStarts_;  // draws of band b: bandStarts_[b] up to [b + 1]
    std::vector<std::uint32_t> inBands_;
};

}  // namespace platform
