#pragma once

namespace platform {
class Texture;
}

// How far a picture is coloured, as its catalogue button shows it.
struct PictureProgress {
    int tiles = 0;     // tile pixels of the coloured image
    int coloured = 0;  // of those, the ones the progress image shows in their colour

    bool started() const { return coloured > 0; }
    bool finished() const { return tiles > 0 && coloured == tiles; }
    // Rounded down, so 100 only once every tile is coloured, and at least 1 once one is, so a
    // started picture never reads as new.
    int percent() const;

    bool operator==(const PictureProgress&) const = default;
};

// Counts the tiles of `coloured` that `progress` shows coloured, by the colouring scene's own
// rules. Images of different sizes have no progress to count: both counts are 0.
PictureProgress countProgress(const platform::Texture& coloured, const platform::Texture& progress);
