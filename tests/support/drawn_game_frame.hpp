#pragma once

#include <functional>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/image/png_codec.hpp"

// The game on a fresh data folder, its scenes `scenes` with the menu loaded first, drawn
// offscreen at width x height: `play` runs its frames, and the last one drawn comes back.
// Started at another size, the renderer draws with SDL into a texture; started at this size,
// straight into its surface, so the two can be held against each other.
platform::PixelBuffer drawnGameFrame(int width, int height, bool startAtThisSize,
                                     std::vector<platform::SceneSetup> scenes,
                                     const std::function<void(platform::Engine&)>& play);
