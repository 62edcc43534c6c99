#include "colouring/colouring_record.hpp"

#include <exception>
#include <string>

#include "colouring/game_ui.hpp"
#include "colouring/manager.hpp"
#include "colouring/palette.hpp"
#include "colouring/progress_save.hpp"
#include "colouring/tile.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/services.hpp"
#include "store/picture_files.hpp"

platform::Ref<ColouringRecord> ColouringRecord::o;

void ColouringRecord::start() {
    o = platform::Ref<ColouringRecord>(object(), this);
    order_.clear();
    whole_ = true;
}

void ColouringRecord::open(platform::Engine& engine, const GameUi& ui) {
    const Category* category = openPictureCategory();
    if (category == nullptr || !Manager::o) {
        return;
    }
    const int f = fileNumber(*category, Manager::o->levelNo);
    platform::Services& services = engine.services();
    platform::Files& files = services.files();
    const std::vector<TileAt> coloured = colouredByPlayer(engine, *category, f, ui);
    const std::filesystem::path path = colouringOrderPath(files, *category, f);
    if (!files.exists(path)) {
        whole_ = coloured.empty();
        return;
    }
    const platform::Texture& picture = Manager::o->colouredTexture();
    std::string problem;
    try {
        if (auto read =
                decodeColouringOrder(files.readAllBytes(path), picture.width(), picture.height())) {
            MendedOrder mended =
                mendColouringOrder(*read, coloured, picture.width(), picture.height());
            order_ = std::move(mended.order);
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
    whole_ = false;
    services.log().write("colouring order " + path.string() + " " + problem +
                         "; no replay until the picture is started again");
}

std::vector<TileAt> ColouringRecord::colouredByPlayer(platform::Engine& engine,
                                                      const Category& category, int f,
                                                      const GameUi& ui) {
    // Tiles the start image already shows in their colour were never the player's to colour.
    std::shared_ptr<platform::Texture> start;
    try {
        start = engine.resources().loadSprite(greyImagePath(category, f))->texture();
    } catch (const std::exception&) {
        start = nullptr;
    }
    const platform::Texture& progress = Manager::o->progressTexture();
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

void ColouringRecord::clear() {
    order_.clear();
    whole_ = true;
}

void ColouringRecord::save(platform::Engine& engine, const Category& category, int f) const {
    if (!whole_ || !Manager::o) {
        return;
    }
    platform::Services& services = engine.services();
    const platform::Texture& picture = Manager::o->colouredTexture();
    try {
        services.files().writeAllBytes(
            colouringOrderPath(services.files(), category, f),
            encodeColouringOrder(order_, picture.width(), picture.height()));
    } catch (const platform::FileError& error) {
        services.log().write(std::string("colouring order not saved: ") + error.what());
    }
}
