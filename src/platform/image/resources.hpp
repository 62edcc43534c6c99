#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/sprite.hpp"

namespace platform {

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
