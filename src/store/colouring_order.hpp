#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "store/category.hpp"

namespace platform {
class Files;
}

// One tile of a picture by its pixel: column, and row from the bottom.
struct TileAt {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    friend bool operator==(TileAt, TileAt) = default;
};

// The order in which a picture's tiles were coloured, kept beside its save file ("450.order"
// beside "450.png"). The file is little-endian:
//
//   bytes 0-3   "TPCO"
//   byte  4     format version, 1
//   bytes 5-6   picture width, bytes 7-8 picture height
//   bytes 9-12  tile count n
//   then n times 4 bytes: the tile's x and y, 2 bytes each, in colouring order
//
// so a 64 x 64 picture's whole order takes 16 KiB.

// The largest order of a width x height picture, every pixel a tile listed once: the most the
// reader takes, so a finished picture of any size keeps its order.
std::size_t colouringOrderBytesAtMost(int width, int height);

std::vector<std::uint8_t> encodeColouringOrder(std::span<const TileAt> order, int width,
                                               int height);

// The order in the bytes, or nothing when they are not an order of a width x height picture:
// wrong header, size or length, or a tile outside the picture. A tile listed twice is read as
// written, for mendColouringOrder to drop.
std::optional<std::vector<TileAt>> decodeColouringOrder(std::span<const std::uint8_t> bytes,
                                                        int width, int height);

// An order brought into line with its picture, and how far it was out.
struct MendedOrder {
    std::vector<TileAt> order;
    std::size_t dropped = 0;  // listed but not coloured, or listed again
    std::size_t added = 0;    // coloured but not listed
    bool changed() const { return dropped != 0 || added != 0; }
};

// The order as the picture's image has it, the image being the truth: the tiles it lists that
// are coloured keep their order (a tile listed twice counts at its first place), the rest are
// dropped, and coloured tiles it lacks follow in the order of `coloured` (every tile the player
// has coloured, each once, inside the width x height picture).
MendedOrder mendColouringOrder(std::span<const TileAt> order, std::span<const TileAt> coloured,
                               int width, int height);

// "450.order", "230newdaily.order": the save file's name with ".order" for its ".png".
std::filesystem::path colouringOrderPath(const platform::Files& files, const Category& category,
                                         int f);
