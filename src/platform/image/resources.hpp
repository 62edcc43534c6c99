#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/png_codec.hpp"
#include "platform/image/sprite.hpp"

namespace platform {

class Files;

// The built-in images, PNG files under <assets>/Resources/, addressed by their path there
// without the extension: "Topcoloredimages/17" is <assets>/Resources/Topcoloredimages/17.png.
// Every one is a picture, at most kMaxSide pixels a side: each pixel becomes a tile, so a
// larger one would cost gigabytes of tiles.
class Resources {
public:
    static constexpr int kMaxSide = 256;

    explicit Resources(std::filesystem::path assetsFolder);

    // An RGBA32 texture of the whole image as a sprite, pivot at its centre, 100 pixels per
    // unit. Throws std::invalid_argument for an empty or absolute path or one with a ".."
    // part, MissingResourceError when there is no such image, PngError when it does not decode
    // or its header gives more than kMaxSide pixels a side (checked before a pixel is decoded).
    SpritePtr loadSprite(const std::string& path) const;
    // The image's size from its header alone, with the same checks and errors as loadSprite.
    PngSize imageSize(const std::string& path) const;

    const std::filesystem::path& assetsFolder() const { return assetsFolder_; }

    // Paths that begin with `prefix` ("Mine/") name files of the data folder instead: the rest
    // of the path and ".png", read through `files` with its rules (and from its memory when
    // the folder takes no files). `files` must outlive this.
    void mountFiles(std::string prefix, const Files& files);

private:
    // The image's file and its size, read from the header and held to the limit.
    struct Checked {
        std::filesystem::path file;
        std::string name;  // how errors name it: its path and its file
        std::vector<std::uint8_t> png;
        PngSize size;
    };
    Checked readChecked(const std::string& path) const;

    std::filesystem::path assetsFolder_;
    std::string mountedPrefix_;
    const Files* mountedFiles_ = nullptr;
};

}  // namespace platform
