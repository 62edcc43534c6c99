#pragma once

#include <SDL.h>

#include <climits>
#include <cstdint>
#include <optional>

#include "platform/render/internal/blend_runs.hpp"

namespace platform {

// Drawing straight into the 32-bit ARGB surface a software renderer draws on. SDL sets up
// every rectangle, row and copy on its own, which costs more than the writing itself for the
// thousands of small tiles, borders and numbers of a picture. Every function here places and
// blends its pixels exactly as SDL's software renderer does (cut to whole pixels inside the
// renderer's viewport and clip rectangle, with SDL's own integer blending), so a frame looks
// the same either way.

// The surface with the part of it the renderer may draw on now (its viewport cut by its clip
// rectangle) and the viewport's corner. Taking it draws the commands SDL has queued, so
// everything lands in the order it was asked for; it holds until the viewport or clip changes.
//
// Only the surface's rows from firstRow up to endRow are written: a frame drawn band by band
// stays in the cache. Everything is placed, cut and scaled for the whole area all the same, so
// the bands together show exactly what one pass over the area would.
struct SurfaceTarget {
    SDL_Surface* surface = nullptr;
    SDL_Rect area{};
    SDL_Point corner{};
    int firstRow = 0;
    int endRow = INT_MAX;
};
SurfaceTarget surfaceTarget(SDL_Renderer* renderer, SDL_Surface* surface);

// Where SDL puts a filled rectangle: at whole pixels, at least one wide and high, cut to the
// target's area (not to its band); empty when none of it shows.
SDL_Rect placedFill(const SurfaceTarget& into, const SDL_FRect& rect);
// The pixels a copy of pixels writes (before its clip): its target's corner and size cut to whole
// pixels apiece. None for a target reaching past 2^24 from the corner, or not a number: no screen
// shows it and its whole pixels would overflow, so copyImage leaves it out.
std::optional<SDL_Rect> placedCopy(const SDL_FRect& target);
// A placed fill's part inside the target's band: written as it is, or blended as SDL blends.
void fillPlaced(const SurfaceTarget& into, const SDL_Rect& placed, SDL_Color color, bool blend);

// The colour an opaque pixel of `below` takes under a blended fill of `fill`, as fillPlaced
// blends it (opaque again).
SDL_Color underBlendedFill(SDL_Color below, SDL_Color fill);

// Opaque rectangles of one colour, each at least one pixel wide and high.
void fillOpaqueRects(const SurfaceTarget& into, const SDL_FRect* rects, int count, SDL_Color color);

// Rectangles of one colour blended over what is there, as SDL_RenderFillRects blends them.
void blendFillRects(const SurfaceTarget& into, const SDL_FRect* rects, int count, SDL_Color color);

// A picture kept in the surface's format (ARGB, straight alpha), top row first. One copied
// blended and unscaled many times (a baked label) may carry its runs: that copy then walks them.
// One whose pixels carry a stamp (a texture's upload) has what its scaled copies work out from
// them kept while the stamp stands: pixels that change take a new stamp.
struct SurfaceImage {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    const BlendRuns* runs = nullptr;
    std::uint64_t stamp = 0;

    // A stamp no other pixels had.
    static std::uint64_t newStamp();
};

// Part of an image copied onto `target` as SDL_RenderCopyF copies a texture with nearest
// scaling: tinted by `tint` (colour and alpha), blended over what is there when `blend`.
void copyImage(const SurfaceTarget& into, const SurfaceImage& image, const SDL_Rect& source,
               const SDL_FRect& target, SDL_Color tint, bool blend);

}  // namespace platform
