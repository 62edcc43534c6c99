/*
 * Decodes a GIF held in memory with giflib into its screen size, and one list of RGB pixels and
 * one delay for each image.
 */
#include "support/gif_frames.hpp"

#include "conversion/gif_memory_source.hpp"

std::optional<GifFrames> decodeGif(std::span<const std::uint8_t> bytes) {
    GifMemorySource source{bytes};
    int error = 0;
    GifFileType* gif = openGifInMemory(source, error);
    if (gif == nullptr) {
        return std::nullopt;
    }
    std::optional<GifFrames> result;
    // Colours are looked up in the screen's colour map, so a GIF without one gives nullopt, as
    // does a failed read.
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
            // Zeroed first, so an image without timing data gets a delay of 0.
            GraphicsControlBlock control{};
            DGifSavedExtensionToGCB(gif, i, &control);
            result->delays.push_back(control.DelayTime);
        }
    }
    DGifCloseFile(gif, &error);
    return result;
}
