#include "platform/render/internal/alpha_parts.hpp"

#include <cstddef>

namespace platform {

namespace {

SDL_Color colorOf(std::uint32_t pixel) {
    return {static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8),
            static_cast<Uint8>(pixel), static_cast<Uint8>(pixel >> 24)};
}

}  // namespace

AlphaParts alphaPartsOf(const SurfaceImage& image) {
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
                while (end < image.width && pixels[end] >> 24 == 255) {
                    ++end;
                }
                row.push_back({x, y, end - x, 1});
            } else if (alpha != 0) {
                while (end < image.width && pixels[end] == pixel) {
                    ++end;
                }
                parts.blended.push_back({{x, y, end - x, 1}, colorOf(pixel)});
            }
            x = end;
        }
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
        parts.opaque.insert(parts.opaque.end(), open.begin(), open.end());
        open = row;
    }
    parts.opaque.insert(parts.opaque.end(), open.begin(), open.end());
    return parts;
}

}  // namespace platform
