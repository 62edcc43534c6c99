#pragma once

#include <optional>

#include "catalogue/held_sprite.hpp"
#include "store/category.hpp"
#include "store/picture_progress.hpp"
#include "store/progress_image.hpp"

namespace platform {
class Resources;
class Services;
}  // namespace platform

// One picture of a batch as the catalogue holds it, both images indexed: its coloured reference
// image and its thumbnail, the progress image from its save file. Either is empty when its
// resource is missing or unreadable; the catalogue then shows the button empty and disabled.
struct CataloguePicture {
    HeldSprite coloured;
    HeldSprite thumbnail;
    PictureProgress progress;   // counted from the thumbnail's pixels as it loads
    bool madeSaveFile = false;  // the save file was made from the grey start image just now
};

// Loads picture f of the category for the catalogue. A picture whose grey start image is
// unreadable or of another size than its coloured image is left empty, as one with no coloured
// image is. A picture without a save file gets one holding its grey start image (not flushed to
// disk: it can be made again); a save file that is not a PNG of the picture's size shows the
// grey start image and is left for the next save to replace. Every problem is one log line
// naming the file or resource.
CataloguePicture loadCataloguePicture(platform::Services& services,
                                      const platform::Resources& resources,
                                      const Category& category, int f);
