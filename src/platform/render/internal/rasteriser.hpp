#pragma once

#include <climits>

#include "platform/render/internal/draw_list.hpp"

namespace platform {

// Rows of a frame's target, top down, from `first` up to `end`.
struct TargetRows {
    int first = 0;
    int end = INT_MAX;
};

// Where a frame's pixels are written. Each pass of the frame (the world, the UI) records what it
// draws into a draw list and hands it to the one rasteriser the frame renderer chose for the
// frame: SDL's renderer (SdlRasteriser), or the engine's own writes into the software
// renderer's surface (SurfaceRasteriser), which place and blend every pixel as SDL would.
class Rasteriser {
public:
    virtual ~Rasteriser() = default;
    // Whether it writes copies from their pixels itself: the drawers then keep the pixels of
    // what they copy and plan what only pixels allow (labels kept blended onto what lies under
    // them, fills cut around what covers them).
    virtual bool writesPixels() const = 0;
    // Draws the list in order onto the renderer's target; its clips hold for this list alone.
    // Rows outside `needed` may be left unwritten: what is drawn later writes over them.
    virtual void draw(const DrawList& list, TargetRows needed) = 0;
};

}  // namespace platform
