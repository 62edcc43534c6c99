#include "colouring/progress_save.hpp"

#include <string>

#include "catalogue/create_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "store/open_picture.hpp"

namespace {

// Which of its two files a save writes first. The picture's image is the truth and the order is
// mended from it when the picture opens (readColouringOrder): a tile the order lists but the
// image lacks is dropped, which loses nothing, but a coloured tile the order lacks has to be
// appended in scan order, which guesses. So at every point a kill can cut a save, the order on
// disk must list every tile its image shows:
// - a save of the progress only adds tiles, so the order goes first: a kill between the two
//   writes leaves the new order over the old image, whose tiles it all lists;
// - a reset takes tiles away, so the start image goes first: a kill between the two writes
//   leaves the old order over the start image, and the mend empties it, as the reset would
//   have. Its empty order is written only over a start image that reached the disk.
enum class OrderWrite { BeforeImage, AfterImage };

std::optional<ProgressImage> save(platform::Engine& engine, const platform::Texture& source,
                                  DecodeFrom from, OrderWrite orderWrite) {
    const OpenPicture& picture = openPictureOf(engine);
    if (picture.category == nullptr) {
        return std::nullopt;
    }
    const platform::Texture& coloured = picture.colouredTexture();
    platform::Services& services = engine.services();
    if (orderWrite == OrderWrite::BeforeImage) {
        picture.saveOrder(services);
    }
    SavedProgress saved = saveAndDecode(services.files(), *picture.category, picture.fileNumber(),
                                        source, coloured.width(), coloured.height(), from);
    if (orderWrite == OrderWrite::AfterImage && saved.problem.empty()) {
        picture.saveOrder(services);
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

std::optional<ProgressImage> saveOpenPicture(platform::Engine& engine,
                                             const platform::Texture& source, DecodeFrom from) {
    return save(engine, source, from, OrderWrite::BeforeImage);
}

std::optional<ProgressImage> saveStartImage(platform::Engine& engine,
                                            const platform::Texture& start) {
    return save(engine, start, DecodeFrom::SaveFile, OrderWrite::AfterImage);
}
