#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "store/category.hpp"

namespace platform {
class Files;
class Resources;
class Services;
}  // namespace platform

// A picture's progress image as the game holds it: a 24-bit RGB texture with mipmaps of the
// picture's size, and a sprite of the whole of it (centre pivot, 100 pixels per unit).
struct ProgressImage {
    std::shared_ptr<platform::Texture> texture;
    platform::SpritePtr sprite;
};

// Encodes the progress texture as PNG and writes it over the save file of file number f.
// Returns the bytes written, for callers that decode them again without reading the file.
std::vector<std::uint8_t> saveProgress(platform::Files& files, const Category& category, int f,
                                       const platform::Texture& progress);

// The save file's bytes; a picture without one gets its grey start image written first. Throws
// FileError when what stands under the save file's name cannot be read (a folder, a FIFO).
std::vector<std::uint8_t> ensureSaveFile(platform::Files& files,
                                         const platform::Resources& resources,
                                         const Category& category, int f);

// PNG bytes to a progress image of width x height, or nothing when they are not a PNG of
// exactly that size.
std::optional<ProgressImage> decodeProgress(std::span<const std::uint8_t> png, int width,
                                            int height);

// The grey start image of file number f, as a progress image.
ProgressImage greyStartImage(const platform::Resources& resources, const Category& category, int f);

// What the colouring scene starts from: the save file when it holds a PNG of the picture's
// size, otherwise the grey start image. A save file that cannot be read (a folder, FIFO or
// device, a link out of the data folder, over Files::kMaxReadBytes) or is no PNG of that size
// gets one log line naming it and why, and is left for the next save to replace.
ProgressImage loadProgress(platform::Services& services, const platform::Resources& resources,
                           const Category& category, int f, int width, int height);
