#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A GIF decoded with giflib: its screen size and every frame as RGB rows, top row first.
struct GifFrames {
    int width = 0;
    int height = 0;
    std::vector<std::vector<std::array<std::uint8_t, 3>>> frames;  // frame, then y * width + x
    std::vector<int> delays;                                       // centiseconds per frame
};

// Nothing when giflib cannot read the bytes.
std::optional<GifFrames> decodeGif(std::span<const std::uint8_t> bytes);
