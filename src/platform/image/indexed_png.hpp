#pragma once

#include <cstdint>
#include <vector>

#include "platform/image/png_codec.hpp"

namespace platform {

// Encodes an opaque RGB image of at most 256 colours as an indexed PNG with the fewest bits per
// pixel its palette needs (4 bits for up to 16 colours). The palette lists colours in the order
// the rows first show them, so the same image always gives the same bytes. Throws
// platform::PngError when the image has too many colours or libspng refuses it.
std::vector<std::uint8_t> encodeIndexedPng(const PixelBuffer& rgb);

}  // namespace platform
