/*
 * Keeps the open picture's images and colouring order together for the engine and writes the order
 * to disk. `startOrder` makes the order whole and `loseOrder` makes it partial; only a whole one
 * is recorded into or saved.
 */
#include "store/open_picture.hpp"

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/services/services.hpp"
#include "store/picture_files.hpp"

namespace {

platform::Texture& textureOf(const platform::SpritePtr& sprite, const char* which) {
    if (!sprite || !sprite->texture()) {
        throw platform::MissingReferenceError(std::string("the picture's ") + which +
                                              " image was not handed over");
    }
    return *sprite->texture();
}

}  // namespace

int OpenPicture::fileNumber() const {
    if (category == nullptr) {
        throw platform::MissingReferenceError("the open picture has no category");
    }
    // The leading `::` selects the free function that adds the category's offset; without it the
    // name would mean this member.
    return category->own ? ownNumber : ::fileNumber(*category, levelNo);
}

platform::Texture& OpenPicture::colouredTexture() const {
    return textureOf(coloredImage, "coloured");
}

platform::Texture& OpenPicture::progressTexture() const {
    return textureOf(grayScaleImage, "progress");
}

void OpenPicture::startOrder(std::vector<TileAt> order) {
    order_ = std::move(order);
    orderWhole_ = true;
}

// With the flag off, `record` ignores further tiles, so an order with a gap is never built up;
// `startOrder` turns recording on again.
void OpenPicture::loseOrder() {
    order_.clear();
    orderWhole_ = false;
}

void OpenPicture::saveOrder(platform::Services& services) const {
    if (!orderWhole_ || category == nullptr) {
        return;
    }
    // Outside the `try`, so a missing coloured image still throws to the caller; only a
    // `FileError` is reduced to a log line.
    const platform::Texture& picture = colouredTexture();
    try {
        services.files().writeAllBytes(
            colouringOrderPath(services.files(), *category, fileNumber()),
            encodeColouringOrder(order_, picture.width(), picture.height()));
    } catch (const platform::FileError& error) {
        services.log().write(std::string("colouring order not saved: ") + error.what());
    }
}

OpenPicture& openPictureOf(const platform::Engine& engine) {
    return engine.layerState<OpenPicture>();
}
