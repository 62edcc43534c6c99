#pragma once

#include <gif_lib.h>

#include <cstddef>
#include <cstdint>
#include <span>

// Bytes in memory that giflib reads a GIF from, and how far it has read.
struct GifMemorySource {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

// The GIF in the source's bytes, open for reading (close it with DGifCloseFile), or null with
// giflib's error code in `error`. The source must outlive it.
GifFileType* openGifInMemory(GifMemorySource& source, int& error);
