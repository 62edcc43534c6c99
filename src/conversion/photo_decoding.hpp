#pragma once

#include <cstddef>
#include <filesystem>

#include "conversion/photo_error.hpp"
#include "platform/image/png_codec.hpp"

// A photo larger than this is refused from its header, before a pixel is decoded.
inline constexpr std::size_t kMaxPhotoPixels = std::size_t{64} << 20;
// The largest photo file read.
inline constexpr std::size_t kMaxPhotoFileBytes = std::size_t{256} << 20;

struct DecodedPhoto {
    platform::PixelBuffer image;  // RGBA, rows top to bottom, turned upright
    bool animated = false;        // only the first frame was taken
};

// Reads and decodes a PNG, JPEG, WebP, GIF (its first frame), BMP or TIFF photo and turns it
// upright by its JPEG EXIF orientation. Throws PhotoError for a path that is not a regular file
// (a FIFO is refused without being opened), a file that vanishes or changes while it is read,
// and for anything that does not decode or is too large.
DecodedPhoto decodePhoto(const std::filesystem::path& path);
