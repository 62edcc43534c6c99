#include "colouring/progress_save.hpp"

#include <string>

#include "catalogue/create_ui.hpp"
#include "colouring/colouring_record.hpp"
#include "colouring/manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "store/picture_files.hpp"

namespace {

// Which of its two files a save writes first. The picture's image is the truth and the order is
// mended from it when the picture opens (ColouringRecord::open): a tile the order lists but the
// image lacks is dropped, which loses nothing, but a coloured tile the order lacks has to be
// appended in scan order, which guesses. So at every point a kill can cut a save, the order on
// disk must list every tile its image shows:
// - a save of the progress only adds tiles, so the order goes first: a kill between the two
//   writes leaves the new order over the old image, whose tiles it all lists;
// - a reset takes tiles away, so the start image goes first: a kill between the two writes
//   leaves the old order over the start image, and the mend empties it, as the reset would
//   have. Its empty order is written only over a start image that reached the disk.
enum class OrderWrite { BeforeImage, AfterImage };

std::optional<ProgressImage> save(platform::Engine& engine, const Category& category,
                                  const platform::Texture& source, DecodeFrom from,
                                  OrderWrite orderWrite) {
    const Manager& manager = *Manager::o;
    const platform::Texture& coloured = manager.colouredTexture();
    platform::Services& services = engine.services();
    const int f = fileNumber(category, manager.levelNo);
    if (orderWrite == OrderWrite::BeforeImage && ColouringRecord::o) {
        ColouringRecord::o->save(engine, category, f);
    }
    SavedProgress saved = saveAndDecode(services.files(), category, f, source, coloured.width(),
                                        coloured.height(), from);
    if (orderWrite == OrderWrite::AfterImage && saved.problem.empty() && ColouringRecord::o) {
        ColouringRecord::o->save(engine, category, f);
    }
    if (!saved.problem.empty()) {
        services.log().write("progress not saved: " + saved.problem);
        if (CreateUI::o) {
            CreateUI::o->showSaveProblem();
        }
    }
    return std::move(saved.image);
}

}  // namespace

const Category* openPictureCategory() {
    return CreateUI::o ? categoryForSaving(CreateUI::o->flags()) : nullptr;
}

std::optional<ProgressImage> saveOpenPicture(platform::Engine& engine, const Category& category,
                                             const platform::Texture& source, DecodeFrom from) {
    return save(engine, category, source, from, OrderWrite::BeforeImage);
}

std::optional<ProgressImage> saveStartImage(platform::Engine& engine, const Category& category,
                                            const platform::Texture& start) {
    return save(engine, category, start, DecodeFrom::SaveFile, OrderWrite::AfterImage);
}
