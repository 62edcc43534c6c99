#pragma once

#include "platform/core/rect.hpp"
#include "platform/image/texture.hpp"

namespace platform {

// Copies a rectangle of the frame drawn last (screen pixels, origin lower-left, cut to whole
// pixels) into the texture with its lower-left corner at (destX, destY); the texture is not
// applied. Meant for routines waiting for the end of the frame. Throws MissingReferenceError
// when nothing draws frames, and IndexOutOfRangeError when the rectangle leaves the screen or
// the texture.
void readDrawnScreen(Texture& into, Rect screenRect, int destX, int destY);

}  // namespace platform
