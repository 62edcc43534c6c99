#include "support/gif_frames.hpp"

#include <gif_lib.h>

#include <cstring>

namespace {

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

int readBytes(GifFileType* gif, GifByteType* into, int length) {
    auto* reader = static_cast<Reader*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(length), reader->bytes.size() - reader->at);
    std::memcpy(into, reader->bytes.data() + reader->at, count);
    reader->at += count;
    return static_cast<int>(count);
}

}  // namespace

std::optional<GifFrames> decodeGif(std::span<const std::uint8_t> bytes) {
    Reader reader{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readBytes, &error);
    if (gif == nullptr) {
        return std::nullopt;
    }
    std::optional<GifFrames> result;
    if (DGifSlurp(gif) == GIF_OK && gif->SColorMap != nullptr) {
        result.emplace();
        result->width = gif->SWidth;
        result->height = gif->SHeight;
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            std::vector<std::array<std::uint8_t, 3>> pixels;
            for (int p = 0; p < image.ImageDesc.Width * image.ImageDesc.Height; ++p) {
                const GifColorType c = gif->SColorMap->Colors[image.RasterBits[p]];
                pixels.push_back({c.Red, c.Green, c.Blue});
            }
            result->frames.push_back(std::move(pixels));
            GraphicsControlBlock control{};
            DGifSavedExtensionToGCB(gif, i, &control);
            result->delays.push_back(control.DelayTime);
        }
    }
    DGifCloseFile(gif, &error);
    return result;
}
