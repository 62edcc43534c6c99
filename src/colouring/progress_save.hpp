#pragma once

#include <optional>

#include "store/category.hpp"
#include "store/progress_image.hpp"

namespace platform {
class Engine;
class Texture;
}  // namespace platform

// The category of the open picture as the savers find it (flags two, one, three, four), or
// nullptr when the menu is gone or no flag is set.
const Category* openPictureCategory();

// Writes `source` over the open picture's save file and decodes it again as a progress image of
// the picture's size, and the colouring order beside it (see ColouringRecord). A save that fails
// keeps the old file whole, writes one log line with the reason and tells the player on screen; the
// image then comes from the bytes in memory, so the game goes on with every coloured tile. Nothing
// only when the image does not decode at all.
std::optional<ProgressImage> saveOpenPicture(platform::Engine& engine, const Category& category,
                                             const platform::Texture& source, DecodeFrom from);
