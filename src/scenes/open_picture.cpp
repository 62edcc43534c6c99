#include "scenes/open_picture.hpp"

#include <charconv>

#include "colouring/manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/services.hpp"
#include "scenes/colouring_scene.hpp"
#include "store/category.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"

namespace {

bool parseNumber(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end && text.front() != '-' &&
           text.front() != '+';
}

// The run's hand-off record: the kept one, or a new one kept from now on.
Manager& handOffRecord(platform::Engine& engine) {
    if (Manager::o) {
        return *Manager::o;
    }
    platform::ObjectRef record = engine.createObject("Manager");
    auto& manager = record->addComponent<Manager>();
    engine.keepThroughLoads(record);
    Manager::o = platform::Ref<Manager>(record, &manager);
    return manager;
}

}  // namespace

PictureAddress parsePictureAddress(const std::string& text) {
    const std::size_t slash = text.find('/');
    PictureAddress address;
    const std::string_view whole(text);
    if (slash == std::string::npos || !parseNumber(whole.substr(0, slash), address.category) ||
        !parseNumber(whole.substr(slash + 1), address.n)) {
        throw OpenPictureError("--open takes C/N, a category 1 to 4 and a picture number, not \"" +
                               text + "\"");
    }
    if (address.category < 1 || address.category > kCategoryCount) {
        throw OpenPictureError("--open " + text + ": there is no category " +
                               std::to_string(address.category) + "; categories are 1 to 4");
    }
    const Category& category = categoryNumbered(address.category);
    if (address.n >= category.pictureCount) {
        throw OpenPictureError("--open " + text + ": category " + std::to_string(address.category) +
                               " has pictures 0 to " + std::to_string(category.pictureCount - 1));
    }
    return address;
}

void openPicture(platform::Engine& engine, const std::string& address) {
    const PictureAddress picture = parsePictureAddress(address);
    const Category& category = categoryNumbered(picture.category);
    const int f = fileNumber(category, picture.n);
    platform::Services& services = engine.services();

    platform::SpritePtr coloured = engine.resources().loadSprite(colouredImagePath(category, f));
    const int width = coloured->texture()->width();
    const int height = coloured->texture()->height();
    ProgressImage progress = loadProgress(services, engine.resources(), category, f, width, height);
    if (progress.texture->width() != width || progress.texture->height() != height) {
        throw OpenPictureError("--open " + address + ": the grey image of picture " +
                               std::to_string(f) + " is not the size of its coloured image");
    }

    Manager& manager = handOffRecord(engine);
    manager.levelNo = picture.n;
    manager.coloredImage = std::move(coloured);
    manager.grayScaleImage = std::move(progress.sprite);
    engine.loadScene(kColouringSceneIndex);
}
