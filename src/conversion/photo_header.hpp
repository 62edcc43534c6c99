#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// What a photo file's first bytes say, read without decoding a pixel, so that a file the game
// would refuse costs no decoding: a decompression bomb is known by its header.
enum class PhotoFormat { Png, Jpeg, Gif, Bmp, WebP, Tiff };

struct PhotoHeader {
    PhotoFormat format = PhotoFormat::Png;
    // The size the decoder will allocate for: for a GIF the larger of its screen and its first
    // frame in each direction.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool animated = false;  // more than one frame (GIF, APNG, animated WebP)
    bool cmyk = false;      // a JPEG of four components (CMYK or YCCK)
    int orientation = 1;    // a JPEG's EXIF orientation, 1 (upright) to 8
    // Where a JPEG's frame header ends: its embedded thumbnail and every other application
    // segment lie before, its image data after.
    std::size_t frameHeaderEnd = 0;
};

// Throws PhotoError for bytes that start no format the game
// reads, or whose header is cut short or makes no sense.
PhotoHeader readPhotoHeader(std::span<const std::uint8_t> bytes);
