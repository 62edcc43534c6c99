/*
 * Answers which photo formats can be decoded here and builds the refusal text from the same
 * answer, so the message names just the formats that pass. SDL2_image is asked about its optional
 * loaders at run time; GIF and BMP need no such question.
 */
#include "conversion/photo_formats.hpp"

#include <SDL_image.h>

#include <array>
#include <utility>

namespace {

// SDL2_image's flag for the formats it may have been built without.
int loaderFlag(PhotoFormat format) {
    switch (format) {
        case PhotoFormat::Png:
            return IMG_INIT_PNG;
        case PhotoFormat::Jpeg:
            return IMG_INIT_JPG;
        case PhotoFormat::WebP:
            return IMG_INIT_WEBP;
        case PhotoFormat::Tiff:
            return IMG_INIT_TIF;
        case PhotoFormat::Gif:
        case PhotoFormat::Bmp:
            break;
    }
    return 0;
}

}  // namespace

bool photoFormatDecodes(PhotoFormat format) {
    // The answer of IMG_Init can hold the bits of other loaders started earlier, so it is masked
    // with the one asked for.
    const int flag = loaderFlag(format);
    // IMG_Init answers with the loaders it has, and keeps them for the rest of the run.
    return flag == 0 || (IMG_Init(flag) & flag) != 0;
}

std::string unreadableFormatMessage() {
    static constexpr std::array<std::pair<PhotoFormat, const char*>, 6> kNames{{
        {PhotoFormat::Png, "PNG"},
        {PhotoFormat::Jpeg, "JPEG"},
        {PhotoFormat::WebP, "WebP"},
        {PhotoFormat::Gif, "GIF"},
        {PhotoFormat::Bmp, "BMP"},
        {PhotoFormat::Tiff, "TIFF"},
    }};
    std::string names;
    // Counting first lets the second loop know the last name: with PNG, JPEG, GIF and BMP it
    // writes "PNG, JPEG, GIF or BMP", and a single name gets no joining word.
    std::size_t left = 0;
    for (const auto& [format, name] : kNames) {
        left += photoFormatDecodes(format) ? 1 : 0;
    }
    for (const auto& [format, name] : kNames) {
        if (!photoFormatDecodes(format)) {
            continue;
        }
        --left;
        names += names.empty() ? "" : (left == 0 ? " or " : ", ");
        names += name;
    }
    return "This file is not an image the game reads (" + names + ")";
}
