/*
 * Loads one catalogue picture in stages: the coloured image, a size check of the grey start image
 * against it, then the saved progress or, without a save file, a new one made from the grey image.
 * A failure in the first two stages gives an empty picture; a later one leaves the coloured image
 * in place and only the thumbnail empty. Progress is counted from the live textures, while the
 * result keeps just their indexed pixels.
 */
#include "catalogue/thumbnail.hpp"

#include <exception>
#include <string>
#include <utility>

#include "platform/image/resources.hpp"
#include "platform/services/files.hpp"
#include "platform/services/services.hpp"
#include "store/picture_files.hpp"

namespace {

void logUnloadable(platform::Services& services, const std::string& path,
                   const std::string& reason) {
    services.log().write("picture resource " + path + " cannot be loaded (" + reason +
                         "); its button stays empty");
}

platform::SpritePtr loadResource(platform::Services& services, const platform::Resources& resources,
                                 const std::string& path) {
    try {
        return resources.loadSprite(path);
    } catch (const std::exception& error) {
        logUnloadable(services, path, error.what());
        return nullptr;
    }
}

std::string sizeText(platform::PngSize size) {
    return std::to_string(size.width) + " x " + std::to_string(size.height);
}

// Why the grey start image cannot stand in for the coloured one, or an empty string when it
// can: each of its pixels must be the tile of the coloured pixel at the same place.
std::string greyProblem(const platform::Resources& resources, const std::string& greyPath,
                        platform::PngSize coloured) {
    try {
        const platform::PngSize grey = resources.imageSize(greyPath);
        // A 32 x 40 grey image under a 40 x 40 coloured one gives "it is 32 x 40 pixels, its
        // coloured image 40 x 40", which ends up in the log line.
        if (grey != coloured) {
            return "it is " + sizeText(grey) + " pixels, its coloured image " + sizeText(coloured);
        }
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// A new save file holding the grey start image; the thumbnail is that image itself, the same
// pixels the file decodes to.
platform::SpritePtr startSaveFile(platform::Services& services,
                                  const platform::Resources& resources, const Category& category,
                                  int f) {
    const std::string greyPath = greyImagePath(category, f);
    ProgressImage grey;
    try {
        grey = greyStartImage(resources, category, f);
    } catch (const std::exception& error) {
        logUnloadable(services, greyPath, error.what());
        // Without a grey image there is nothing to save, so no file is written and the thumbnail
        // stays empty.
        return nullptr;
    }
    platform::Files& files = services.files();
    // A failed write costs only the file: the grey sprite is returned all the same and the button
    // can show it.
    try {
        files.writeAllBytes(saveFilePath(files, category, f), grey.texture->encodeToPng(),
                            platform::Durability::Unflushed);
    } catch (const platform::FileError& error) {
        services.log().write(std::string("save file not made, the picture starts grey: ") +
                             error.what());
    }
    return grey.sprite;
}

// The sprite's pixels indexed, its texture let go.
HeldSprite heldIndexed(platform::SpritePtr sprite) {
    // The constructor indexes the pixels, so hide() finds the version unchanged and merely drops
    // the texture. A null sprite passes through as an empty entry.
    HeldSprite held(std::move(sprite));
    held.hide();
    return held;
}

}  // namespace

CataloguePicture loadCataloguePicture(platform::Services& services,
                                      const platform::Resources& resources,
                                      const Category& category, int f) {
    const platform::SpritePtr coloured =
        loadResource(services, resources, colouredImagePath(category, f));
    if (!coloured) {
        return {};
    }
    const platform::Texture& texture = *coloured->texture();
    if (const std::string problem =
            greyProblem(resources, greyImagePath(category, f), {texture.width(), texture.height()});
        !problem.empty()) {
        logUnloadable(services, greyImagePath(category, f), problem);
        return {};
    }
    CataloguePicture picture;
    // The entry gives up only its own reference. The local `coloured` keeps the texture alive, and
    // countProgress still reads it below through `texture`.
    picture.coloured = heldIndexed(coloured);
    const platform::Files& files = services.files();
    // An existing save file ends the work in this branch even when loading it throws, so it is
    // never overwritten here by a new grey one.
    if (files.exists(saveFilePath(files, category, f))) {
        try {
            const ProgressImage saved =
                loadProgress(services, resources, category, f, texture.width(), texture.height());
            picture.progress = countProgress(texture, *saved.texture);
            picture.thumbnail = heldIndexed(saved.sprite);
        } catch (const std::exception& error) {
            // A broken save file and no grey start image to fall back on.
            logUnloadable(services, greyImagePath(category, f), error.what());
        }
        return picture;
    }
    const platform::SpritePtr start = startSaveFile(services, resources, category, f);
    // With no start image the progress keeps its default value and the thumbnail below becomes an
    // empty entry.
    if (start) {
        picture.progress = countProgress(texture, *start->texture());
    }
    picture.thumbnail = heldIndexed(start);
    picture.madeSaveFile = static_cast<bool>(picture.thumbnail);
    return picture;
}
