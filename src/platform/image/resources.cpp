/*
 * Turns an image path from game data into checked PNG bytes and, from those, a sprite. Both
 * lookups go through readChecked, which refuses paths that would leave the folder, chooses between
 * the mounted data folder and the built-in one, reads the file and holds the header's size to the
 * limit. loadSprite then decodes those same bytes into a texture, while imageSize stops at the
 * header. Nothing is cached here, so each call reads the file again.
 */
#include "platform/image/resources.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/errors.hpp"
#include "platform/core/resource_file.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/services/files.hpp"
#include "platform/services/posix_file.hpp"

namespace platform {

namespace {

// Resource paths come from game data; none may reach outside the resource folder.
void requireInsideResources(const std::string& path) {
    // Whole path parts are compared, so "a/../b" is refused although it would end up inside, while
    // "a..b" passes.
    const std::filesystem::path relative(path);
    const bool climbs = std::any_of(relative.begin(), relative.end(),
                                    [](const std::filesystem::path& part) { return part == ".."; });
    if (path.empty() || relative.has_root_path() || climbs) {
        throw std::invalid_argument("built-in image path \"" + path +
                                    "\" is refused: it must stay inside the resource folder");
    }
}

}  // namespace

Resources::Resources(std::filesystem::path assetsFolder) : assetsFolder_(std::move(assetsFolder)) {}

// A second call replaces the first mount. An empty prefix switches the mount off, since
// readChecked asks for a non-empty one.
void Resources::mountFiles(std::string prefix, const Files& files) {
    mountedPrefix_ = std::move(prefix);
    mountedFiles_ = &files;
}

Resources::Checked Resources::readChecked(const std::string& path) const {
    requireInsideResources(path);
    Checked image;
    if (mountedFiles_ != nullptr && !mountedPrefix_.empty() && path.starts_with(mountedPrefix_)) {
        // With the prefix "Mine/", the path "Mine/cat" leaves "cat" and so names cat.png in the
        // data folder.
        image.file =
            Files::join(mountedFiles_->dataFolder(), path.substr(mountedPrefix_.size()) + ".png");
        if (!mountedFiles_->exists(image.file)) {
            throw MissingResourceError("image \"" + path + "\" not found (no file " +
                                       image.file.string() + ")");
        }
        try {
            image.png = mountedFiles_->readAllBytes(image.file);
        } catch (const FileError& error) {
            // A file can exist and still fail to be read; callers get the same error type for both
            // cases.
            throw MissingResourceError("image \"" + path + "\" cannot be read: " + error.what());
        }
        image.name = "image \"" + path + "\" (" + image.file.string() + ")";
    } else {
        image.file = assetsFolder_ / "Resources" / (path + ".png");
        // Given an error code, is_regular_file reports a failed lookup as false instead of
        // throwing its own exception.
        std::error_code error;
        if (!std::filesystem::is_regular_file(image.file, error)) {
            throw MissingResourceError("built-in image \"" + path + "\" not found (no file " +
                                       image.file.string() + ")");
        }
        image.png = readResourceFile(image.file, "built-in image \"" + path + "\"");
        image.name = "built-in image \"" + path + "\" (" + image.file.string() + ")";
    }
    try {
        image.size = readPngSize(image.png);
    } catch (const PngError& headerError) {
        throw PngError(image.name + " does not decode: " + headerError.what());
    }
    // The limit itself is allowed: 256 x 256 passes, 257 x 10 does not.
    if (image.size.width > kMaxSide || image.size.height > kMaxSide) {
        throw PngError(image.name + " is " + std::to_string(image.size.width) + " x " +
                       std::to_string(image.size.height) + " pixels, more than the " +
                       std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) +
                       " a picture may have");
    }
    return image;
}

PngSize Resources::imageSize(const std::string& path) const {
    return readChecked(path).size;
}

SpritePtr Resources::loadSprite(const std::string& path) const {
    const Checked image = readChecked(path);
    // The 1 x 1 size is a placeholder that loadImage replaces with the PNG's own.
    auto texture = std::make_shared<Texture>(1, 1, TextureFormat::RGBA32);
    try {
        texture->loadImage(image.png);
    } catch (const PngError& decodeError) {
        // A readable header does not promise readable pixels, so decoding can still fail here.
        throw PngError(image.name + " does not decode: " + decodeError.what());
    }
    return Sprite::wholeOf(std::move(texture));
}

}  // namespace platform
