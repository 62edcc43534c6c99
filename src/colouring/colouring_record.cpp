#include "colouring/colouring_record.hpp"

#include <string>

#include "colouring/manager.hpp"
#include "colouring/palette.hpp"
#include "colouring/progress_save.hpp"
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
    const Category* category = openPictureCategory();
    if (category != nullptr && Manager::o) {
        load(sceneObject().engine(), *category, fileNumber(*category, Manager::o->levelNo));
    }
}

void ColouringRecord::load(platform::Engine& engine, const Category& category, int f) {
    platform::Services& services = engine.services();
    platform::Files& files = services.files();
    const std::filesystem::path path = colouringOrderPath(files, category, f);
    if (!files.exists(path)) {
        whole_ = showsStartImage(engine, category, f);
        return;
    }
    const platform::Texture& picture = Manager::o->colouredTexture();
    std::string problem;
    try {
        if (auto read =
                decodeColouringOrder(files.readAllBytes(path), picture.width(), picture.height())) {
            order_ = *std::move(read);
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

bool ColouringRecord::showsStartImage(platform::Engine& engine, const Category& category,
                                      int f) const {
    platform::SpritePtr grey;
    try {
        grey = engine.resources().loadSprite(greyImagePath(category, f));
    } catch (const platform::MissingResourceError&) {
        return false;
    }
    const platform::Texture& start = *grey->texture();
    const platform::Texture& progress = Manager::o->progressTexture();
    if (start.width() != progress.width() || start.height() != progress.height()) {
        return false;
    }
    for (int y = 0; y < start.height(); ++y) {
        for (int x = 0; x < start.width(); ++x) {
            if (!matchesWithinTolerance(progress.getPixel(x, y), start.getPixel(x, y))) {
                return false;
            }
        }
    }
    return true;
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
