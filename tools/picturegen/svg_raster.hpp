#pragma once

#include <filesystem>

#include "platform/image/png_codec.hpp"

// Renders a whole SVG picture into a size x size RGBA buffer with straight (not premultiplied)
// alpha, rows top to bottom. Throws std::runtime_error naming the file when it cannot be read or
// drawn.
platform::PixelBuffer renderSvg(const std::filesystem::path& file, int size);
