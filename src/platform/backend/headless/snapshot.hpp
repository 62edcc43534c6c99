#pragma once

#include <nlohmann/json.hpp>

namespace platform {

class Engine;
class FrameRenderer;

// The engine's observable state as JSON: frame, time, scene, settings, log, files, camera and
// buttons. The game's own keys are added by the caller.
nlohmann::json engineSnapshot(const Engine& engine);

// The immediate-mode GUI's labels, buttons and sliders of the last frame: `kind`, `text` and
// `rect` [x, y, width, height] in screen pixels from the lower-left corner, as `buttons`.
nlohmann::json guiSnapshot(const FrameRenderer& renderer, int screenHeight);

// The UI's texts the last frame drew: `text`, `rect` as in `buttons` (the box it is laid out
// in) and `overflows`, true when its glyphs reach past that box.
nlohmann::json textSnapshot(const FrameRenderer& renderer, int screenHeight);

}  // namespace platform
