#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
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

// Where a save takes the image it hands back from: the bytes it wrote, or the file read back.
enum class DecodeFrom { WrittenBytes, SaveFile };

// A save's outcome: the image decoded again (nothing only when the bytes do not decode) and,
// when the file could not be written or read back, why. The old file then stays whole and the
// image comes from the bytes in memory, so no progress is lost.
struct SavedProgress {
    std::optional<ProgressImage> image;
    std::string problem;  // empty when the file holds the new image
};

// The save step every saver shares: encodes `source`, writes it over the save file of file
// number f and decodes it again into a width x height progress image.
SavedProgress saveAndDecode(platform::Files& files, const Category& category, int f,
                            const platform::Texture& source, int width, int height,
                            DecodeFrom from);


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
