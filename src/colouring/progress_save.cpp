#include "colouring/progress_save.hpp"

#include <string>

#include "catalogue/create_ui.hpp"
#include "colouring/colouring_record.hpp"
#include "colouring/manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "store/picture_files.hpp"

const Category* openPictureCategory() {
    return CreateUI::o ? categoryForSaving(CreateUI::o->flags()) : nullptr;
}

std::optional<ProgressImage> saveOpenPicture(platform::Engine& engine, const Category& category,
                                             const platform::Texture& source, DecodeFrom from) {
    const Manager& manager = *Manager::o;
    const platform::Texture& coloured = manager.colouredTexture();
    platform::Services& services = engine.services();
    const int f = fileNumber(category, manager.levelNo);
    SavedProgress saved = saveAndDecode(services.files(), category, f, source, coloured.width(),
                                        coloured.height(), from);
    // The order goes with the image it belongs to: beside a save file that holds it.
    if (saved.problem.empty() && ColouringRecord::o) {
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
