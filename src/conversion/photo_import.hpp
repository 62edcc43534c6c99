#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "store/own_pictures.hpp"

namespace platform {
class Files;
}

// What came of importing one photo: the stored picture, or nothing and why.
struct ImportOutcome {
    std::optional<OwnPicture> picture;
    // The reason when nothing was stored; otherwise a note for the player, such as that an
    // animated image gave its first frame, or empty.
    std::string message;
    // What the stored picture holds: its size in tiles, its colours and its tiles.
    int width = 0;
    int height = 0;
    int colourCount = 0;
    int tileCount = 0;
};

// Decodes the photo, makes it a picture of `detail` tiles on its long side and stores it among
// the player's own pictures. Never throws for a bad photo or a failed write: nothing is stored
// then, and the message says why.
ImportOutcome importPhoto(platform::Files& files, const std::filesystem::path& path, int detail);
