/*
 * Cuts pictures into rectangles that can be drawn more cheaply than by blending every pixel.
 * blitPartsOf() looks for one stretch of opaque white in each row and groups neighbouring rows
 * into bands, while alphaPartsOf() sorts pixels by alpha and stacks equal opaque rows into taller
 * rectangles. Both walk the rows from top to bottom holding back an unfinished piece, so each has
 * to write out the last one after its loop.
 */
#include "platform/render/internal/alpha_parts.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "platform/render/internal/draw_color.hpp"

namespace platform {

namespace {

// The longest stretch of opaque white in a row, as [first, end).
std::pair<int, int> whiteIn(const std::uint32_t* row, int width) {
    std::pair<int, int> longest{0, 0};
    for (int x = 0; x < width;) {
        if (row[x] != 0xFFFFFFFFu) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < width && row[x] == 0xFFFFFFFFu) {
            ++x;
        }
        // Only a strictly longer stretch replaces the one held, so of two equal ones the leftmost
        // stays. A row without white gives [0, 0).
        if (x - first > longest.second - longest.first) {
            longest = {first, x};
        }
    }
    return longest;
}

}  // namespace

BlitParts blitPartsOf(const SDL_Surface& pixels) {
    BlitParts parts;
    const int width = pixels.w;
    // White left to the blit in a band, at most: a blit more costs about as much as this many
    // pixels blended.
    const int slack = std::max(2, width / 8);
    int top = 0;
    int left = 0;
    int right = 0;
    int widest = 0;
    // Writes out the band from `top` up to, but not including, `bottom`. Its solid and edge
    // rectangles cover the band's full width without overlapping; a band with no shared white is
    // one edge rectangle.
    const auto endBand = [&](int bottom) {
        const int rows = bottom - top;
        if (right <= left) {
            parts.edge.push_back({0, top, width, rows});
            return;
        }
        parts.solid.push_back({left, top, right - left, rows});
        if (left > 0) {
            parts.edge.push_back({0, top, left, rows});
        }
        if (right < width) {
            parts.edge.push_back({right, top, width - right, rows});
        }
    };
    for (int y = 0; y < pixels.h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels.pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * pixels.pitch);
        const auto [first, end] = whiteIn(row, width);
        const int both = std::max(0, std::min(right, end) - std::max(left, first));
        // A row joins while the widest white seen in the band exceeds the shared white by no more
        // than the slack. At width 32 the slack is 4: a band sharing [0, 20) takes a row of [0,
        // 23), as 3 are lost, but a row of [0, 25) would lose 5 and starts a new band.
        if (y > 0 && std::max(widest, end - first) - both <= slack) {
            // The shared stretch can only shrink. Where nothing is shared it becomes empty, and
            // the whole band then goes to the edge list.
            left = both > 0 ? std::max(left, first) : 0;
            right = both > 0 ? std::min(right, end) : 0;
            widest = std::max(widest, end - first);
            continue;
        }
        if (y > 0) {
            endBand(y);
        }
        top = y;
        left = first;
        right = end;
        widest = end - first;
    }
    if (pixels.h > 0) {
        endBand(pixels.h);
    }
    return parts;
}

AlphaParts alphaPartsOf(const SurfaceImage& image, PixelOrder order) {
    AlphaParts parts;
    std::vector<SDL_Rect> open;  // opaque rectangles reaching the row above
    std::vector<SDL_Rect> row;   // this row's opaque runs, one pixel high
    for (int y = 0; y < image.height; ++y) {
        const std::uint32_t* pixels = image.pixels + static_cast<std::ptrdiff_t>(y) * image.width;
        row.clear();
        for (int x = 0; x < image.width;) {
            const std::uint32_t pixel = pixels[x];
            const std::uint32_t alpha = pixel >> 24;
            int end = x + 1;
            if (alpha == 255) {
                // An opaque run may mix colours, since it is copied; a half-transparent run must
                // repeat the very same pixel, since it becomes a fill of one colour.
                while (end < image.width && pixels[end] >> 24 == 255) {
                    ++end;
                }
                row.push_back({x, y, end - x, 1});
            } else if (alpha != 0) {
                while (end < image.width && pixels[end] == pixel) {
                    ++end;
                }
                parts.blended.push_back({{x, y, end - x, 1}, colorOfPixel(pixel, order)});
            }
            x = end;
        }
        // Rows match when their opaque runs have the same starts and widths, whatever their
        // colours. Two rows without opaque runs match too, and then there is nothing to grow.
        bool same = row.size() == open.size();
        for (std::size_t i = 0; same && i < row.size(); ++i) {
            same = row[i].x == open[i].x && row[i].w == open[i].w;
        }
        if (same) {
            for (SDL_Rect& rect : open) {
                ++rect.h;
            }
            continue;
        }
        // One differing run closes all the open rectangles, even those whose own columns go on in
        // this row.
        parts.opaque.insert(parts.opaque.end(), open.begin(), open.end());
        open = row;
    }
    parts.opaque.insert(parts.opaque.end(), open.begin(), open.end());
    // Goes through the finished list in order, so opaqueColor[i] belongs to opaque[i].
    for (const SDL_Rect& rect : parts.opaque) {
        const std::uint32_t first =
            image.pixels[static_cast<std::ptrdiff_t>(rect.y) * image.width + rect.x];
        bool one = true;
        for (int y = rect.y; one && y < rect.y + rect.h; ++y) {
            const std::uint32_t* row = image.pixels + static_cast<std::ptrdiff_t>(y) * image.width;
            one = std::all_of(row + rect.x, row + rect.x + rect.w,
                              [first](std::uint32_t pixel) { return pixel == first; });
        }
        parts.opaqueColor.push_back(one ? first : 0);
    }
    return parts;
}

}  // namespace platform
