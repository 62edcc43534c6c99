#include "catalogue/thumbnail.hpp"

#include <exception>
#include <string>

#include "platform/image/resources.hpp"
#include "platform/services/files.hpp"
#include "platform/services/services.hpp"
#include "store/picture_files.hpp"

namespace {

platform::SpritePtr loadResource(platform::Services& services, const platform::Resources& resources,
                                 const std::string& path) {
    try {
        return resources.loadSprite(path);
    } catch (const std::exception& error) {
        services.log().write("picture resource " + path + " cannot be loaded (" + error.what() +
                             "); its button stays empty");
        return nullptr;
    }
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
        services.log().write("picture resource " + greyPath + " cannot be loaded (" + error.what() +
                             "); its button stays empty");
        return nullptr;
    }
    platform::Files& files = services.files();
    try {
        files.writeAllBytes(saveFilePath(files, category, f), grey.texture->encodeToPng(),
                            platform::Durability::Unflushed);
    } catch (const platform::FileError& error) {
        services.log().write(std::string("save file not made, the picture starts grey: ") +
                             error.what());
    }
    return grey.sprite;
}

}  // namespace

CataloguePicture loadCataloguePicture(platform::Services& services,
                                      const platform::Resources& resources,
                                      const Category& category, int f) {
    CataloguePicture picture;
    picture.coloured = loadResource(services, resources, colouredImagePath(category, f));
    if (!picture.coloured) {
        return picture;
    }
    const platform::Files& files = services.files();
    if (files.exists(saveFilePath(files, category, f))) {
        const platform::Texture& coloured = *picture.coloured->texture();
        try {
            picture.thumbnail =
                loadProgress(services, resources, category, f, coloured.width(), coloured.height())
                    .sprite;
        } catch (const std::exception& error) {
            // A broken save file and no grey start image to fall back on.
            services.log().write("picture resource " + greyImagePath(category, f) +
                                 " cannot be loaded (" + error.what() +
                                 "); its button stays empty");
        }
        return picture;
    }
    picture.thumbnail = startSaveFile(services, resources, category, f);
    picture.madeSaveFile = picture.thumbnail != nullptr;
    return picture;
}
