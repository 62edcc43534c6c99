#pragma once

#include <SDL.h>

namespace platform {

// How a frame's pixels lie in memory, chosen once for each renderer. The desktop's frames are
// SDL's ARGB8888 words (bytes B, G, R, A); a browser page's are ABGR8888 words, the bytes
// R, G, B, A of the canvas's image data, so the page hands them on as they are. Alpha is the top
// byte in both: every blend, copy and stretch treats the four bytes alike, and only what packs
// a colour into a pixel or reads one out, and the format textures are made in, know the order.
enum class PixelOrder { Argb, Abgr };

// SDL's name for a frame's pixel format, and the format its textures are made in.
constexpr Uint32 sdlFormatOf(PixelOrder order) {
    return order == PixelOrder::Abgr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
}

// The other order. The disc that rounded corners are cut from is held in it, as the desktop
// holds it in its PNG's R, G, B, A bytes (ABGR8888 words): SDL picks its blitters by the pair of
// formats, and then blends it into a frame of either order by the same arithmetic.
constexpr PixelOrder otherOrder(PixelOrder order) {
    return order == PixelOrder::Abgr ? PixelOrder::Argb : PixelOrder::Abgr;
}

// The order of a surface of 32-bit pixels: Abgr for ABGR8888 ones, Argb for any other.
inline PixelOrder pixelOrderOf(const SDL_Surface& surface) {
    return surface.format->format == SDL_PIXELFORMAT_ABGR8888 ? PixelOrder::Abgr : PixelOrder::Argb;
}

}  // namespace platform
