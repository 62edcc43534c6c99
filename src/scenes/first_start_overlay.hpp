#pragma once

#include "platform/core/handle.hpp"

namespace platform {
class Engine;
}

// The seconds the first batch of thumbnails takes to come in at the first start of a run.
inline constexpr float kFirstStartSeconds = 0.5f;

// The menu's loading overlay at the first start of a run, on the canvas given: a veil covering
// the screen with a radial indicator that fills over kFirstStartSeconds and then hides the
// overlay (its circlebar). Returns the overlay; the menu builds it once, when it makes the
// controller that is kept for the run.
platform::ObjectRef buildFirstStartOverlay(platform::Engine& engine, platform::ObjectRef canvas);
