/*
 * Compares two 32-bit surfaces pixel by pixel and words the first mismatch for a test message.
 */
#include "support/surface_difference.hpp"

#include <cstdint>
#include <cstring>

namespace {

std::uint32_t pixelOf(SDL_Surface* surface, int x, int y) {
    std::uint32_t pixel = 0;
    // Rows are pitch bytes apart, which may be more than width times 4, and memcpy reads the pixel
    // without needing an aligned pointer.
    std::memcpy(&pixel, static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4,
                4);
    return pixel;
}

}  // namespace

std::string firstDifference(SDL_Surface* bySdl, SDL_Surface* other) {
    for (int y = 0; y < bySdl->h; ++y) {
        for (int x = 0; x < bySdl->w; ++x) {
            const std::uint32_t a = pixelOf(bySdl, x, y);
            const std::uint32_t b = pixelOf(other, x, y);
            if (a != b) {
                return std::to_string(x) + "," + std::to_string(y) + ": SDL " + std::to_string(a) +
                       ", other " + std::to_string(b);
            }
        }
    }
    return "";
}
