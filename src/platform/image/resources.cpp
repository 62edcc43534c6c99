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

SpritePtr Resources::loadSprite(const std::string& path) const {
    requireInsideResources(path);
    const std::filesystem::path file = assetsFolder_ / "Resources" / (path + ".png");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw MissingResourceError("built-in image \"" + path + "\" not found (no file " +
                                   file.string() + ")");
    }
    const std::vector<std::uint8_t> png = readResourceFile(file, "built-in image \"" + path + "\"");

    auto texture = std::make_shared<Texture>(1, 1, TextureFormat::RGBA32);
    try {
        texture->loadImage(png);
    } catch (const PngError& decodeError) {
        throw PngError("built-in image \"" + path + "\" (" + file.string() +
                       ") does not decode: " + decodeError.what());
    }
    return Sprite::wholeOf(std::move(texture));
}

}  // namespace platform
