/*
 * Feeds giflib from a byte span through a read callback that advances a shared position.
 */
#include "conversion/gif_memory_source.hpp"

#include <algorithm>
#include <cstring>

namespace {

int readFrom(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<GifMemorySource*>(gif->UserData);
    // A request for 10 bytes with 4 left copies 4, and a negative length copies none.
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(length, 0)), source->bytes.size() - source->at);
    std::memcpy(out, source->bytes.data() + source->at, count);
    source->at += count;
    return static_cast<int>(count);
}

}  // namespace

GifFileType* openGifInMemory(GifMemorySource& source, int& error) {
    return DGifOpen(&source, readFrom, &error);
}
