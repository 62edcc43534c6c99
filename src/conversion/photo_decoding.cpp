#include "conversion/photo_decoding.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <string>

#include "conversion/photo_file.hpp"
#include "conversion/photo_header.hpp"
#include "conversion/photo_orientation.hpp"

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

const char* imageType(PhotoFormat format) {
    switch (format) {
        case PhotoFormat::Png:
            return "PNG";
        case PhotoFormat::Jpeg:
            return "JPG";
        case PhotoFormat::Gif:
            return "GIF";
        case PhotoFormat::Bmp:
            return "BMP";
        case PhotoFormat::WebP:
            return "WEBP";
        case PhotoFormat::Tiff:
            return "TIF";
    }
    return "";
}

void checkSize(const PhotoHeader& header) {
    if (header.width == 0 || header.height == 0) {
        throw PhotoError("This image has no pixels (" + std::to_string(header.width) + " x " +
                         std::to_string(header.height) + ")");
    }
    if (std::uint64_t{header.width} * header.height > kMaxPhotoPixels) {
        throw PhotoError("This image is too large: " + std::to_string(header.width) + " x " +
                         std::to_string(header.height) + " is more than 64 megapixels");
    }
    if (header.cmyk) {
        throw PhotoError(
            "This JPEG is in print colours (CMYK), which the game does not read; "
            "save it in RGB first");
    }
}

// The decoder makes up the rest of a JPEG that ends early; the end marker after the frame header
// says it is whole (an embedded thumbnail's comes before). Entropy-coded data never holds a bare
// 0xFF 0xD9.
bool jpegIsWhole(std::span<const std::uint8_t> bytes, std::size_t frameHeaderEnd) {
    for (std::size_t at = bytes.size(); at >= frameHeaderEnd + 2; --at) {
        if (bytes[at - 2] == 0xFF && bytes[at - 1] == 0xD9) {
            return true;
        }
    }
    return false;
}

Surface decode(std::span<const std::uint8_t> bytes, const PhotoHeader& header) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) {
        throw PhotoError(std::string("The image cannot be read: ") + SDL_GetError());
    }
    Surface surface(IMG_LoadTyped_RW(source, 1, imageType(header.format)));
    if (!surface) {
        throw PhotoError(std::string("This image does not decode: ") + IMG_GetError());
    }
    const bool fits = header.format == PhotoFormat::Gif
                          ? surface->w > 0 && surface->h > 0 &&
                                static_cast<std::uint32_t>(surface->w) <= header.width &&
                                static_cast<std::uint32_t>(surface->h) <= header.height
                          : static_cast<std::uint32_t>(surface->w) == header.width &&
                                static_cast<std::uint32_t>(surface->h) == header.height;
    if (!fits) {
        throw PhotoError("This image file is damaged: its pixels do not match its size");
    }
    return surface;
}

platform::PixelBuffer rgbaOf(SDL_Surface* surface) {
    Surface converted;
    if (SDL_ISPIXELFORMAT_INDEXED(surface->format->format)) {
        // A palette's transparent entry (a GIF's, a PNG's) becomes transparent pixels.
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        if (!converted) {
            throw PhotoError(std::string("This image does not decode: ") + SDL_GetError());
        }
        surface = converted.get();
    }
    platform::PixelBuffer image;
    image.width = surface->w;
    image.height = surface->h;
    image.channels = 4;
    image.bytes.resize(static_cast<std::size_t>(surface->w) * surface->h * 4);
    if (SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_RGBA32, image.bytes.data(),
                          surface->w * 4) != 0) {
        throw PhotoError(std::string("This image does not decode: ") + SDL_GetError());
    }
    return image;
}

}  // namespace

DecodedPhoto decodePhoto(const std::filesystem::path& path) {
    const std::vector<std::uint8_t> bytes = readPhotoFile(path);
    if (bytes.empty()) {
        throw PhotoError("This file is empty");
    }
    const PhotoHeader header = readPhotoHeader(bytes);
    checkSize(header);
    if (header.format == PhotoFormat::Jpeg && !jpegIsWhole(bytes, header.frameHeaderEnd)) {
        throw PhotoError("This image file is cut short");
    }
    const Surface surface = decode(bytes, header);
    DecodedPhoto photo;
    photo.image = orientedUpright(rgbaOf(surface.get()), header.orientation);
    photo.animated = header.animated;
    return photo;
}
