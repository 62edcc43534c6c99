// The colouring order's loader against any order file: it must never crash, an order it takes
// must lie inside its picture and write back as the very bytes it was read from, and mending it
// against a picture's coloured tiles must give each of those tiles exactly once.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_support.hpp"
#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"

namespace {

// File 0 of category 1, 8 x 6 pixels, as the save-file target's picture.
constexpr int kFile = 0;
constexpr int kWidth = 8;
constexpr int kHeight = 6;
// The largest picture checked against the size the file itself names.
constexpr unsigned kLargestSide = 256;

// Mends the order against a picture in which two tiles of every three are coloured.
void checkMend(std::span<const TileAt> order, int width, int height) {
    std::vector<TileAt> coloured;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((x + y) % 3 != 0) {
                coloured.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
            }
        }
    }
    const MendedOrder mended = mendColouringOrder(order, coloured, width, height);
    std::vector<int> times(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (const TileAt tile : mended.order) {
        if (tile.x >= width || tile.y >= height || (tile.x + tile.y) % 3 == 0) {
            fuzzFailure("a mended order holds a tile that is not coloured");
        }
        if (++times[std::size_t{tile.y} * static_cast<std::size_t>(width) + tile.x] > 1) {
            fuzzFailure("a mended order holds a tile twice");
        }
    }
    if (mended.order.size() != coloured.size() ||
        order.size() - mended.dropped + mended.added != coloured.size()) {
        fuzzFailure("a mended order does not account for every coloured tile");
    }
}

void checkOrder(std::span<const std::uint8_t> bytes, int width, int height) {
    const auto order = decodeColouringOrder(bytes, width, height);
    if (!order) {
        return;
    }
    for (const TileAt tile : *order) {
        if (tile.x >= width || tile.y >= height) {
            fuzzFailure("a taken order holds a tile outside its picture");
        }
    }
    const std::vector<std::uint8_t> written = encodeColouringOrder(*order, width, height);
    if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) {
        fuzzFailure("a taken order does not write back as the bytes it was read from");
    }
    checkMend(*order, width, height);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzFolder dataFolder("colouring-order");
    platform::Log log(false);
    const platform::Files files(dataFolder.path(), log);
    const auto path = colouringOrderPath(files, categoryNumbered(1), kFile);
    placeFile(path, std::span(data, size));

    const std::vector<std::uint8_t> bytes = files.readAllBytes(path);
    checkOrder(bytes, kWidth, kHeight);
    // Bytes 5 to 8 name the picture's size: against that size too, so that the fuzzer reaches
    // the tiles of any picture without having to match the one above.
    if (bytes.size() >= 9) {
        const unsigned width = bytes[5] | (unsigned{bytes[6]} << 8);
        const unsigned height = bytes[7] | (unsigned{bytes[8]} << 8);
        if (width <= kLargestSide && height <= kLargestSide) {
            checkOrder(bytes, static_cast<int>(width), static_cast<int>(height));
        }
    }
    return 0;
}
