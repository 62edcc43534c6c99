#include "colouring/colouring_record.hpp"

#include <exception>
#include <string>
#include <vector>

#include "colouring/game_ui.hpp"
#include "colouring/palette.hpp"
#include "colouring/tile.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/services.hpp"
#include "store/colouring_order.hpp"
#include "store/open_picture.hpp"
#include "store/picture_files.hpp"

namespace {

// The grid's coloured tiles in scan order, but for those the start image already shows: they
// were never the player's to colour.
std::vector<TileAt> colouredByPlayer(const platform::Engine& engine, const OpenPicture& open,
                                     const GameUi& ui) {
    std::shared_ptr<platform::Texture> start;
    try {
        start = engine.resources()
                    .loadSprite(greyImagePath(*open.category, open.fileNumber()))
                    ->texture();
    } catch (const std::exception&) {
        start = nullptr;
    }
    const platform::Texture& progress = open.progressTexture();
    if (start && (start->width() != progress.width() || start->height() != progress.height())) {
        start = nullptr;
    }
    std::vector<TileAt> coloured;
    for (const platform::Ref<Tile>& ref : ui.tiles) {
        const Tile& tile = *ref;
        if (!tile.isColored ||
            (start && matchesWithinTolerance(
                          start->getPixel(tile.x, tile.y),
                          ui.colors.at(static_cast<std::size_t>(tile.colorNumber - 1))))) {
            continue;
        }
        coloured.push_back(
            {static_cast<std::uint16_t>(tile.x), static_cast<std::uint16_t>(tile.y)});
    }
    return coloured;
}

}  // namespace

void readColouringOrder(platform::Engine& engine, const GameUi& ui) {
    OpenPicture& open = openPictureOf(engine);
    open.startOrder();
    if (open.category == nullptr) {
        return;
    }
    const Category& category = *open.category;
    const int f = open.fileNumber();
    platform::Services& services = engine.services();
    platform::Files& files = services.files();
    const std::vector<TileAt> coloured = colouredByPlayer(engine, open, ui);
    const std::filesystem::path path = colouringOrderPath(files, category, f);
    if (!files.exists(path)) {
        if (!coloured.empty()) {
            open.loseOrder();
        }
        return;
    }
    const platform::Texture& picture = open.colouredTexture();
    std::string problem;
    try {
        const std::size_t most = colouringOrderBytesAtMost(picture.width(), picture.height());
        if (auto read = decodeColouringOrder(files.readAllBytes(path, most), picture.width(),
                                             picture.height())) {
            MendedOrder mended =
                mendColouringOrder(*read, coloured, picture.width(), picture.height());
            open.startOrder(std::move(mended.order));
            if (mended.changed()) {
                services.log().write(
                    "colouring order " + path.string() + " did not match its picture (" +
                    std::to_string(mended.dropped) + " tiles dropped, " +
                    std::to_string(mended.added) + " added); mended from the picture");
            }
            return;
        }
        problem = "is not a colouring order of this picture";
    } catch (const platform::FileError& error) {
        problem = std::string("cannot be read (") + error.what() + ")";
    }
    open.loseOrder();
    services.log().write("colouring order " + path.string() + " " + problem +
                         "; no replay until the picture is started again");
}
