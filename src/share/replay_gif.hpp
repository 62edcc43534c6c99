#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/image/texture.hpp"
#include "store/colouring_order.hpp"

// A replay that cannot be written as a GIF; the message says why.
class ReplayGifError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Frames after the first: a replay of fewer tiles has one frame per tile.
inline constexpr int kReplayGifSteps = 50;
// The whole replay before the finished picture, and how long that last frame stays.
inline constexpr int kReplayGifCentiseconds = 500;
inline constexpr int kReplayGifHoldCentiseconds = 300;

// The largest whole number of GIF pixels a picture pixel can take with the GIF at most 512
// pixels a side; at least 1.
int replayGifScale(int width, int height);

// An animated GIF of the replay that loops for ever: the start image, then min(order's size,
// kReplayGifSteps) frames that each add the next share of the order's tiles from the finished
// picture, the last one being the finished picture. Each picture pixel becomes a square of
// `scale` pixels, top row first. Throws ReplayGifError when the two pictures hold more than
// 256 colours between them or giflib refuses.
std::vector<std::uint8_t> encodeReplayGif(const platform::Texture& start,
                                          const platform::Texture& finished,
                                          std::span<const TileAt> order, int scale);
