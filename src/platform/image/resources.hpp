#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/sprite.hpp"

namespace platform {

// Every file the game ships is far smaller; a larger one is refused unread.
inline constexpr std::size_t kMaxAssetBytes = std::size_t{16} << 20;

// The bytes of a file of the assets folder (a font, a UI image, a built-in image), read by the
// one file reader: a regular file of at most kMaxAssetBytes. Throws MissingResourceError naming
// `what` and the file, with the reason it cannot be read.
std::vector<std::uint8_t> readAssetFile(const std::filesystem::path& file, const std::string& what);

// The built-in images, PNG files under <assets>/Resources/, addressed by their path there
// without the extension: "Topcoloredimages/17" is <assets>/Resources/Topcoloredimages/17.png.
class Resources {
public:
    explicit Resources(std::filesystem::path assetsFolder);

    // An RGBA32 texture of the whole image as a sprite, pivot at its centre, 100 pixels per
    // unit. Throws std::invalid_argument for an empty or absolute path or one with a ".."
    // part, MissingResourceError when there is no such image, PngError when it does not decode.
    SpritePtr loadSprite(const std::string& path) const;

    const std::filesystem::path& assetsFolder() const { return assetsFolder_; }

private:
    std::filesystem::path assetsFolder_;
};

}  // namespace platform
