// The colouring order's loader against any order file: it must never crash, and an order it
// takes must be one of the picture (every tile inside it, none twice) that writes back as the
// very bytes it was read from.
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

void checkOrder(std::span<const std::uint8_t> bytes, int width, int height) {
    const auto order = decodeColouringOrder(bytes, width, height);
    if (!order) {
        return;
    }
    std::vector<bool> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (const TileAt tile : *order) {
        if (tile.x >= width || tile.y >= height) {
            fuzzFailure("a taken order holds a tile outside its picture");
        }
        const std::size_t index = std::size_t{tile.y} * static_cast<std::size_t>(width) + tile.x;
        if (seen[index]) {
            fuzzFailure("a taken order holds a tile twice");
        }
        seen[index] = true;
    }
    const std::vector<std::uint8_t> written = encodeColouringOrder(*order, width, height);
    if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) {
        fuzzFailure("a taken order does not write back as the bytes it was read from");
    }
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
