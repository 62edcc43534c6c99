/*
 * Paints the coloured picture's tile pixels over a copy of the grey one, noting each tile in scan
 * order. It then turns the tile nearest the middle grey again, takes it out of the order, and
 * writes the PNG and the order file into the data folder.
 */
#include "support/nearly_finished.hpp"

#include <fstream>

#include "colouring/palette.hpp"
#include "platform/image/resources.hpp"

namespace {

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

NearlyFinished saveNearlyFinishedPicture(const std::filesystem::path& data) {
    std::filesystem::create_directories(data);
    const platform::Resources resources(TILEPAINT_ASSETS);
    const platform::SpritePtr colouredSprite = resources.loadSprite("Topcoloredimages/0");
    const platform::SpritePtr greySprite = resources.loadSprite("Topgrayscaleimages/0-0");
    const platform::Texture& coloured = *colouredSprite->texture();
    platform::Texture progress = *greySprite->texture();
    const int width = coloured.width();
    const int height = coloured.height();
    std::vector<TileAt> order;
    TileAt last{};
    int nearest = width * width + height * height;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            if (!isTilePixel(coloured.getPixel(x, y))) {
                continue;
            }
            progress.setPixel(x, y, coloured.getPixel(x, y));
            order.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
            // Doubled coordinates keep the middle exact in integers: at width 5, x = 2 gives 4 - 5
            // = -1, squared to 1.
            const int away =
                (2 * x - width) * (2 * x - width) + (2 * y - height) * (2 * y - height);
            // The strict comparison keeps the tile scanned first when two are equally near.
            if (away < nearest) {
                nearest = away;
                last = order.back();
            }
        }
    }
    std::erase(order, last);
    // The loop has already overwritten this pixel in progress, so its grey value comes from the
    // sprite loaded again.
    progress.setPixel(
        last.x, last.y,
        resources.loadSprite("Topgrayscaleimages/0-0")->texture()->getPixel(last.x, last.y));
    writeBytes(data / "0.png", progress.encodeToPng());
    writeBytes(data / "0.order", encodeColouringOrder(order, width, height));
    return {last, order, width, height};
}
