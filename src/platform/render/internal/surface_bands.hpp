#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/render/internal/draw_list.hpp"
#include "platform/render/internal/surface_fill.hpp"

namespace platform {

// Fills and copies written into the surface one horizontal band at a time. Drawn one after
// another over the whole screen, a background, the border tiles, the tiles and their numbers
// would each stream the frame through memory again; a band of the screen stays in the cache
// while everything over it is drawn, so each pixel goes out to memory about once.
//
// Each band draws the rectangles that reach it in the order of the list, cut to its rows (see
// SurfaceTarget), so the frame looks exactly as if each were drawn whole in turn. The lists keep
// their capacity, so a steady frame allocates nothing.
class SurfaceBands {
public:
    // Rows a band: 1080 pixels wide, its 32 rows take 135 KiB, well inside a core's cache.
    static constexpr int kRows = 32;

    // Writes the fills and the copies with pixels (anything else is skipped): a fill as
    // fillOpaqueRects and blendFillRects draw it, a copy as copyImage copies it. Only the
    // target's rows from into.firstRow up to into.endRow are written.
    void draw(const SurfaceTarget& into, const std::vector<DrawCommand>& commands);

private:
    struct Placed {
        SDL_Rect pixels;  // a fill's pixels; a copy's texels
        int firstBand;
        int endBand;
    };

    std::vector<Placed> placed_;
    std::vector<std::uint32_t> bandStarts_;  // draws of band b: bandStarts_[b] up to [b + 1]
    std::vector<std::uint32_t> inBands_;
};

}  // namespace platform
