#include "conversion/photo_decoding.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "conversion/gif_first_frame.hpp"
#include "conversion/photo_file.hpp"
#include "conversion/photo_formats.hpp"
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
    if (header.animated && header.format == PhotoFormat::WebP) {
        throw PhotoError(
            "This WebP is animated, which the game does not read; save one of its "
            "frames as an image first");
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
    // Some loaders fail without a word of their own: an older load's words must not stand in.
    SDL_ClearError();
    Surface surface(IMG_LoadTyped_RW(source, 1, imageType(header.format)));
    if (!surface) {
        const std::string reason = IMG_GetError();
        throw PhotoError(reason.empty() ? "This image does not decode"
                                        : "This image does not decode: " + reason);
    }
    if (static_cast<std::uint32_t>(surface->w) != header.width ||
        static_cast<std::uint32_t>(surface->h) != header.height) {
        throw PhotoError("This image file is damaged: its pixels do not match its size");
    }
    return surface;
}

platform::PixelBuffer rgbaOf(SDL_Surface* surface) {
    Surface converted;
    if (SDL_ISPIXELFORMAT_INDEXED(surface->format->format) || SDL_HasColorKey(surface)) {
        // A transparent palette entry or colour key (a GIF's, a PNG's) becomes transparent
        // pixels, which only a conversion of the whole surface makes.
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
    PhotoHeader header;
    platform::PixelBuffer pixels;
    {
        // The file's bytes and the decoder's surface go before the photo is turned: a large
        // photo holds two copies of itself at most.
        const std::vector<std::uint8_t> bytes = readPhotoFile(path);
        if (bytes.empty()) {
            throw PhotoError("This file is empty");
        }
        header = readPhotoHeader(bytes);
        // A format this build has no decoder for is refused as a file of no known format.
        if (!photoFormatDecodes(header.format)) {
            throw PhotoError(unreadableFormatMessage());
        }
        checkSize(header);
        if (header.format == PhotoFormat::Jpeg && !jpegIsWhole(bytes, header.frameHeaderEnd)) {
            throw PhotoError("This image file is cut short");
        }
        // SDL2_image's own GIF reader is not safe on a damaged file; giflib's is.
        pixels = header.format == PhotoFormat::Gif ? decodeFirstGifFrame(bytes)
                                                   : rgbaOf(decode(bytes, header).get());
    }
    return {orientedUpright(std::move(pixels), header.orientation), header.animated};
}
