#pragma once

#include <cstdint>
#include <span>

#include "platform/image/png_codec.hpp"

// The first frame of a GIF, decoded with giflib, as RGBA on a canvas of the GIF's screen (grown
// to hold a frame that reaches past it), transparent where the frame does not cover it or uses
// its transparent colour. giflib reads only as far as the first frame, so a GIF of many frames
// costs one. Throws PhotoError for a GIF that does not decode.
platform::PixelBuffer decodeFirstGifFrame(std::span<const std::uint8_t> gif);
