#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/image/pixel_order.hpp"
#include "platform/render/internal/alpha_parts.hpp"
#include "platform/render/internal/draw_list.hpp"
#include "platform/render/internal/surface_fill.hpp"
#include "platform/render/sdl_ptr.hpp"

namespace platform {

// The corners of rounded panels in an opaque colour as SDL draws them: a quarter of the UI's
// disc scaled to the corner, tinted and blended over what lies under it. Each quarter is scaled
// once for each size as SDL's software renderer scales it on its way to the screen (linearly,
// in the disc's own format), for SDL's blit to tint and blend: each frame over whatever lies
// under it (the colouring scene's round controls over the picture), or once over a plain
// colour. Almost every corner of the menu lies on one background colour, and that result is
// kept and copied as it is from then on. Corners the last frame did not draw are dropped when
// the next one ends.
class CornerCache {
public:
    CornerCache(SDL_Renderer* renderer, SDL_Texture* disc, PixelOrder order)
        : renderer_(renderer), disc_(disc), order_(order) {}

    // The `uv` part of the disc drawn as a width x height corner in `color` over `below`, in
    // the frame's pixel order; null when SDL cannot make it.
    const SurfaceImage* get(int width, int height, const UvRect& uv, SDL_Color color,
                            SDL_Color below);
    // A quarter scaled, and cut by what SDL's blit writes of it.
    struct Scaled {
        SdlPtr<SDL_Surface> pixels;
        BlitParts parts;
    };
    // The `uv` part of the disc scaled to width x height, untinted, for SDL_LowerBlit to tint
    // and blend as SDL would have drawn it; null when SDL cannot make it.
    const Scaled* scaled(int width, int height, const UvRect& uv);
    void endFrame();

private:
    struct Key {
        int width;
        int height;
        int quarter;  // which of the disc's four
        // Both 0 for a scaled quarter: no opaque colour packs to 0.
        std::uint32_t color;
        std::uint32_t below;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const {
            return (static_cast<std::size_t>(key.width) * 73856093u) ^
                   (static_cast<std::size_t>(key.height) * 19349663u) ^
                   (static_cast<std::size_t>(key.quarter) * 83492791u) ^
                   (static_cast<std::size_t>(key.color) * 2654435761u) ^ key.below;
        }
    };
    struct Entry {
        std::vector<std::uint32_t> pixels;
        SurfaceImage image;
        Scaled scaled;
        // A scaled quarter's pixels once each, in one row, and where each of its pixels lies in
        // that row: a corner made on a plain colour has SDL blit the row alone (the handful of
        // edge shades and the inside) and spreads what it wrote, instead of blitting every
        // pixel of the quarter for each colour.
        SdlPtr<SDL_Surface> distinct;
        std::vector<std::uint32_t> placeOf;
        bool used = false;
    };
    bool make(Entry& entry, int width, int height, const UvRect& uv, SDL_Color color,
              SDL_Color below);
    static bool findDistinct(Entry& quarter);

    // The disc's pixels in its own format (the other order than the frame's), read back once.
    bool readDisc();

    SDL_Renderer* renderer_;
    SDL_Texture* disc_;
    PixelOrder order_;
    SdlPtr<SDL_Surface> discPixels_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

}  // namespace platform
