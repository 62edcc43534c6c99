#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/image/pixel_order.hpp"

namespace platform {

// What SDL drew onto a width x height target texture, read back in the frame's pixel order, top
// row first, so it can be copied straight into the surface from then on;
// empty when SDL cannot read it. Leaves the render target as it was (the caller sets its clip
// rectangle again: a change of target resets it).
std::vector<std::uint32_t> readTexturePixels(SDL_Renderer* renderer, SDL_Texture* texture,
                                             int width, int height, PixelOrder order);

}  // namespace platform
