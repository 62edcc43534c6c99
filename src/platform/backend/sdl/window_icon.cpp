/*
 * Reads the whole PNG, decodes it to four bytes a pixel and hands SDL a surface over them; a
 * failure at any of these steps is logged and leaves the icon unset.
 */
#include "platform/backend/sdl/window_icon.hpp"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/image/png_codec.hpp"
#include "platform/render/sdl_ptr.hpp"
#include "platform/services/log.hpp"

namespace platform {

void setWindowIcon(SDL_Window* window, const std::filesystem::path& png, Log& log) {
    std::ifstream in(png, std::ios::binary);
    if (!in) {
        log.write("no window icon: cannot read " + png.string());
        return;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    PixelBuffer pixels;
    try {
        pixels = decodePng(bytes, 4);
    } catch (const PngError& error) {
        log.write("no window icon: " + png.string() + ": " + error.what());
        return;
    }
    // The surface borrows the decoded bytes, so `pixels` must outlive it. A row 64 pixels wide
    // takes 256 bytes.
    SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.bytes.data(), pixels.width, pixels.height, 32,
                                           pixels.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        log.write(std::string("no window icon: ") + SDL_GetError());
        return;
    }
    // SDL keeps its own copy, so surface and pixels may both go on return.
    SDL_SetWindowIcon(window, surface.get());
}

}  // namespace platform
