/*
 * Turns a colouring order into the bytes of its file and back, and reconciles a decoded order with
 * the tiles that are really coloured. Decoding checks the header, the length and each tile's
 * bounds, so what it returns can be indexed by pixel. Mending then removes repeats and uncoloured
 * tiles and appends the missing ones.
 */
#include "store/colouring_order.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "platform/services/files.hpp"
#include "store/picture_files.hpp"

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'T', 'P', 'C', 'O'};
constexpr std::uint8_t kVersion = 1;
// 4 bytes of magic, 1 of version, 2 each for width and height and 4 for the count make 13.
constexpr std::size_t kHeaderBytes = 13;
constexpr std::size_t kTileBytes = 4;

// Low byte first: 320 is 0x0140 and is written as 0x40, 0x01. Bits above the sixteenth are lost.
void put16(std::vector<std::uint8_t>& out, unsigned value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xffu));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xffu));
}

unsigned get16(std::span<const std::uint8_t> in, std::size_t at) {
    return in[at] | (unsigned{in[at + 1]} << 8);
}

}  // namespace

// A 64 x 64 picture gives 13 + 4 * 4096 = 16397 bytes. A negative side counts as 0, leaving just
// the header.
std::size_t colouringOrderBytesAtMost(int width, int height) {
    return kHeaderBytes + kTileBytes * static_cast<std::size_t>(std::max(width, 0)) *
                              static_cast<std::size_t>(std::max(height, 0));
}

std::vector<std::uint8_t> encodeColouringOrder(std::span<const TileAt> order, int width,
                                               int height) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    out.reserve(kHeaderBytes + order.size() * kTileBytes);
    out.push_back(kVersion);
    put16(out, static_cast<unsigned>(width));
    put16(out, static_cast<unsigned>(height));
    const auto count = static_cast<std::uint32_t>(order.size());
    // The 32-bit count goes out as two halves, low one first: 70000 becomes 4464 and 1, read back
    // as 4464 + 65536.
    put16(out, count & 0xffffu);
    put16(out, count >> 16);
    for (const TileAt tile : order) {
        put16(out, tile.x);
        put16(out, tile.y);
    }
    return out;
}

std::optional<std::vector<TileAt>> decodeColouringOrder(std::span<const std::uint8_t> bytes,
                                                        int width, int height) {
    // The length test must come first: it makes the fixed header reads that follow stay inside the
    // span.
    if (bytes.size() < kHeaderBytes || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) ||
        bytes[4] != kVersion || get16(bytes, 5) != static_cast<unsigned>(width) ||
        get16(bytes, 7) != static_cast<unsigned>(height)) {
        return std::nullopt;
    }
    const std::size_t count = get16(bytes, 9) | (std::size_t{get16(bytes, 11)} << 16);
    // The exact length is required before `reserve`, so a corrupt count cannot ask for a huge
    // allocation, and the loop below always has four bytes to read.
    if (bytes.size() != kHeaderBytes + count * kTileBytes) {
        return std::nullopt;
    }
    std::vector<TileAt> order;
    order.reserve(count);
    for (std::size_t at = kHeaderBytes; at < bytes.size(); at += kTileBytes) {
        const TileAt tile{static_cast<std::uint16_t>(get16(bytes, at)),
                          static_cast<std::uint16_t>(get16(bytes, at + 2))};
        if (tile.x >= width || tile.y >= height) {
            return std::nullopt;
        }
        order.push_back(tile);
    }
    return order;
}

// With A, B, A, C listed and B, A, D coloured, the result is A, B, D: the second A and C count as
// dropped, D as added.
MendedOrder mendColouringOrder(std::span<const TileAt> order, std::span<const TileAt> coloured,
                               int width, int height) {
    // Rows are laid end to end, so an index is unique only while x is below the width;
    // `decodeColouringOrder` ensures that for orders it returns.
    const auto indexOf = [width](TileAt tile) {
        return std::size_t{tile.y} * static_cast<std::size_t>(width) + tile.x;
    };
    const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<bool> isColoured(area);
    for (const TileAt tile : coloured) {
        isColoured.at(indexOf(tile)) = true;
    }
    MendedOrder mended;
    mended.order.reserve(coloured.size());
    std::vector<bool> listed(area);
    for (const TileAt tile : order) {
        const std::size_t index = indexOf(tile);
        // `at` checks the index first, which makes the unchecked use of `listed`, a vector of the
        // same size, valid.
        if (!isColoured.at(index) || listed[index]) {
            ++mended.dropped;
            continue;
        }
        listed[index] = true;
        mended.order.push_back(tile);
    }
    for (const TileAt tile : coloured) {
        if (!listed[indexOf(tile)]) {
            ++mended.added;
            mended.order.push_back(tile);
        }
    }
    return mended;
}

std::filesystem::path colouringOrderPath(const platform::Files& files, const Category& category,
                                         int f) {
    std::string name = saveFileName(category, f);
    // Relies on each category's save suffix ending in the four characters ".png"; the rest of the
    // suffix stays in the name.
    name.replace(name.size() - 4, 4, ".order");
    return platform::Files::join(files.dataFolder(), name);
}
