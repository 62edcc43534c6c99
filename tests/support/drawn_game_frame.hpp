#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/image/pixel_order.hpp"
#include "platform/image/png_codec.hpp"

// A drawn frame read back (rows top to bottom, RGB) and, when it was drawn straight into the
// renderer's surface, that surface's bytes as they lie in memory.
struct DrawnGameFrame {
    platform::PixelBuffer read;
    std::vector<std::uint8_t> surface;
};

// The game on a fresh data folder, its scenes `scenes` with the menu loaded first, drawn
// offscreen at width x height in `order`: `play` runs its frames, and the last one drawn comes
// back. Started at another size, the renderer draws with SDL into a texture; started at this
// size, straight into its surface, so the two can be held against each other.
DrawnGameFrame drawnGameFrameInOrder(int width, int height, bool startAtThisSize,
                                     platform::PixelOrder order,
                                     std::vector<platform::SceneSetup> scenes,
                                     const std::function<void(platform::Engine&)>& play);

// The same, drawn in the desktop's order, read back.
platform::PixelBuffer drawnGameFrame(int width, int height, bool startAtThisSize,
                                     std::vector<platform::SceneSetup> scenes,
                                     const std::function<void(platform::Engine&)>& play);
