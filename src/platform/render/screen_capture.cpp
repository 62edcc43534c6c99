/*
 * Passes a screen read on to the current FrameRenderer, which does the copying; with none there is
 * nothing to read from, so it throws.
 */
#include "platform/render/screen_capture.hpp"

#include "platform/core/errors.hpp"
#include "platform/render/frame_renderer.hpp"

namespace platform {

void readDrawnScreen(Texture& into, Rect screenRect, int destX, int destY) {
    FrameRenderer* renderer = FrameRenderer::current();
    if (renderer == nullptr) {
        throw MissingReferenceError("the screen cannot be read: nothing draws the frames");
    }
    renderer->readScreen(into, screenRect, destX, destY);
}

}  // namespace platform
