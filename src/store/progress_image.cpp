/*
 * Turns PNG bytes or a grey sprite into RGB textures, each wrapped in a sprite, and falls back
 * when a source fails. Loading tries the save file before the grey image; saving encodes, writes
 * and decodes again, so its result passes through the same decodeProgress as a later load.
 * FileError and PngError are caught here and become a problem text, a log line or an empty
 * optional.
 */
#include "store/progress_image.hpp"

#include <string>

#include "platform/image/png_codec.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/files.hpp"
#include "platform/services/services.hpp"
#include "store/picture_files.hpp"

namespace {

ProgressImage wholeSpriteOf(std::shared_ptr<platform::Texture> texture) {
    // Made before the move in the return, which leaves texture null.
    platform::SpritePtr sprite = platform::Sprite::wholeOf(texture);
    return {std::move(texture), std::move(sprite)};
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

SavedProgress saveAndDecode(platform::Files& files, const Category& category, int f,
                            const platform::Texture& source, int width, int height,
                            DecodeFrom from) {
    // Encoded outside the try, so the bytes are still at hand for the decode from memory when the
    // file fails.
    const std::vector<std::uint8_t> png = source.encodeToPng();
    SavedProgress saved;
    try {
        const std::filesystem::path path = saveFilePath(files, category, f);
        files.writeAllBytes(path, png);
        if (from == DecodeFrom::SaveFile) {
            saved.image = decodeProgress(files.readAllBytes(path), width, height);
            if (!saved.image) {
                saved.problem = path.string() + " does not read back as the image written";
            }
        }
    } catch (const platform::FileError& error) {
        saved.problem = error.what();
    }
    // No image yet means the written bytes were asked for, a file error occurred, or the read-back
    // did not decode. In the last two cases the problem already set is kept, unless this decode
    // fails too and replaces it.
    if (!saved.image) {
        saved.image = decodeProgress(png, width, height);
        if (!saved.image) {
            saved.problem = "the image does not decode as " + sizeText(width, height);
        }
    }
    return saved;
}

std::optional<ProgressImage> decodeProgress(std::span<const std::uint8_t> png, int width,
                                            int height) {
    auto texture =
        std::make_shared<platform::Texture>(width, height, platform::TextureFormat::RGB24, true);
    try {
        // Any other size is refused from the header: a damaged save file of a few bytes whose
        // header claims a huge image would otherwise cost hundreds of megabytes to refuse.
        if (platform::readPngSize(png) != platform::PngSize{width, height}) {
            return std::nullopt;
        }
        // The body can still be damaged behind a header of the right size; that PngError also ends
        // as nothing.
        texture->loadImage(png);
    } catch (const platform::PngError&) {
        return std::nullopt;
    }
    return wholeSpriteOf(std::move(texture));
}

ProgressImage greyStartImage(const platform::Resources& resources, const Category& category,
                             int f) {
    const platform::SpritePtr grey = resources.loadSprite(greyImagePath(category, f));
    const platform::Texture& source = *grey->texture();
    auto texture = std::make_shared<platform::Texture>(source.width(), source.height(),
                                                       platform::TextureFormat::RGB24, true);
    // The same bytes without the alpha channel, as a pixel-by-pixel copy would write them.
    const std::vector<std::uint8_t>& from = source.pixels();
    // The loop steps by this count but copies three bytes each time, so the source needs at least
    // three channels. Two RGBA pixels, 8 bytes, become 6: bytes 0 to 2 and 4 to 6.
    const std::size_t channels = static_cast<std::size_t>(source.channels());
    std::vector<std::uint8_t> rgb;
    rgb.reserve(from.size() / channels * 3);
    for (std::size_t at = 0; at < from.size(); at += channels) {
        rgb.insert(rgb.end(), from.begin() + static_cast<std::ptrdiff_t>(at),
                   from.begin() + static_cast<std::ptrdiff_t>(at + 3));
    }
    texture->setPixels(source.width(), source.height(), std::move(rgb));
    texture->apply();
    return wholeSpriteOf(std::move(texture));
}

ProgressImage loadProgress(platform::Services& services, const platform::Resources& resources,
                           const Category& category, int f, int width, int height) {
    platform::Files& files = services.files();
    const std::filesystem::path path = saveFilePath(files, category, f);
    if (files.exists(path)) {
        std::string problem;
        try {
            if (auto saved = decodeProgress(files.readAllBytes(path), width, height)) {
                return *std::move(saved);
            }
            problem = "is not a PNG image of " + sizeText(width, height);
        } catch (const platform::FileError& error) {
            problem = std::string("cannot be read (") + error.what() + ")";
        }
        // Reached only when a save file exists but gave no image; a picture without one starts
        // from the grey image with no log line.
        services.log().write("save file " + path.string() + " " + problem +
                             "; starting from the grey image");
    }
    return greyStartImage(resources, category, f);
}
