/*
 * Restores the open picture's colouring order and squares it with the grid. An empty order is
 * started first, the tiles the player coloured are gathered from GameUi, and then the order file
 * decides: one that decodes is mended against those tiles and kept, while one that is unreadable,
 * or missing although tiles are coloured, makes the order lost. GameUi's tiles and colours must
 * therefore be filled before the call.
 */
#include "colouring/colouring_record.hpp"

#include <exception>
#include <memory>
#include <optional>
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

// The picture's grey start image, or none when it cannot be read or is not of the picture's
// size.
std::shared_ptr<platform::Texture> startImageOf(const platform::Engine& engine,
                                                const OpenPicture& open) {
    std::shared_ptr<platform::Texture> start;
    try {
        start = engine.resources()
                    .loadSprite(greyImagePath(*open.category, open.fileNumber()))
                    ->texture();
    } catch (const std::exception&) {
        return nullptr;
    }
    const platform::Texture& progress = open.progressTexture();
    // Pixels are later compared at the same x and y in both images, which means nothing unless
    // their sizes agree.
    if (start == nullptr || start->width() != progress.width() ||
        start->height() != progress.height()) {
        return nullptr;
    }
    return start;
}

// The grid's coloured tiles in scan order, but for those the start image already shows: they
// were never the player's to colour. The start image is read at the first coloured tile, so a
// picture opened with none costs no decode.
std::vector<TileAt> colouredByPlayer(const platform::Engine& engine, const OpenPicture& open,
                                     const GameUi& ui) {
    // Two levels of empty: no value means the start image has not been tried yet, a null pointer
    // inside means it was tried and cannot be used. A failed load is thus not repeated for every
    // coloured tile.
    std::optional<std::shared_ptr<platform::Texture>> start;
    std::vector<TileAt> coloured;
    for (const platform::Ref<Tile>& ref : ui.tiles) {
        const Tile& tile = *ref;
        if (!tile.isColored) {
            continue;
        }
        if (!start) {
            start = startImageOf(engine, open);
        }
        // Colour numbers count from 1, so colour 1 is colors[0]. Without a usable start image
        // nothing is left out and each coloured tile counts as the player's.
        if (*start &&
            matchesWithinTolerance((*start)->getPixel(tile.x, tile.y),
                                   ui.colors.at(static_cast<std::size_t>(tile.colorNumber - 1)))) {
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
    // Started before any return below, so a picture with no category, or with no file and no
    // coloured tile, is left with a valid empty order.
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
        // Tiles were coloured but their order was never kept. An empty order would claim that none
        // were, so it is given up instead.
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
            // A readable file need not match the grid, so the order kept is the mended one; the
            // log line below is written only when mending changed something.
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
        // Reached when the file was read but did not decode. This case and a failed read both go
        // on to lose the order below, with their own wording in the log.
        problem = "is not a colouring order of this picture";
    } catch (const platform::FileError& error) {
        problem = std::string("cannot be read (") + error.what() + ")";
    }
    open.loseOrder();
    services.log().write("colouring order " + path.string() + " " + problem +
                         "; no replay until the picture is started again");
}
