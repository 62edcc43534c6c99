#pragma once

#include <optional>

#include "store/progress_image.hpp"

namespace platform {
class Engine;
class Texture;
}  // namespace platform

// The saves of the open picture (store/open_picture), which name its files by its category.

// Writes the colouring order beside the open picture's save file, then `source` over the save
// file, and decodes it again as a progress image of the picture's size. A save that fails keeps
// the old file whole, writes one log line with the reason and tells the player on screen; the
// image then comes from the bytes in memory, so the game goes on with every coloured tile.
// Nothing when the open picture has no category (nothing is written) or when the image does not
// decode at all.
std::optional<ProgressImage> saveOpenPicture(platform::Engine& engine,
                                             const platform::Texture& source, DecodeFrom from);

// The reset's save: the start image over the save file, read back from it, and then the order
// (emptied by the reset) beside it, only when the image was written. The opposite order to
// saveOpenPicture's, so that a kill between the two writes leaves an order the next opening
// can mend (see progress_save.cpp).
std::optional<ProgressImage> saveStartImage(platform::Engine& engine,
                                            const platform::Texture& start);
