// The Mine catalogue of CreateUI: the player's own pictures, read again from the data folder
// whenever they are shown, laid out as the built-in ones are, and deleted after a long press.

#include <algorithm>
#include <string>
#include <utility>

#include "catalogue/batches.hpp"
#include "catalogue/create_ui.hpp"
#include "catalogue/long_press.hpp"
#include "catalogue/scene_indices.hpp"
#include "catalogue/thumbnail.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/files.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/layout_rect.hpp"

// Rebuilds the category from the data folder: the file list first, then the arrays, then the
// buttons. Index n means the same picture in minePictures, in the coloured, grey and progress
// arrays and among the content's children, so all of them are replaced together.
void CreateUI::reloadMine() {
    platform::Engine& engine = sceneObject().engine();
    platform::Services& services = engine.services();
    const Category& category = categoryNumbered(kMineCategory);
    minePictures = ownPicturesNewestFirst(services.files());
    mineStale_ = false;
    // The list is newest first, so cutting its tail drops the oldest pictures.
    if (minePictures.size() > static_cast<std::size_t>(category.pictureCount)) {
        minePictures.resize(static_cast<std::size_t>(category.pictureCount));
    }
    // The old buttons leave the content at once, so child n is picture n of the new list.
    platform::ObjectRef target = contentOf(kMineCategory);
    while (target->childCount() > 0) {
        // Taking the last child keeps the loop simple: each setParent below shortens the list by
        // one, and that is what ends it.
        platform::ObjectRef old = target->child(target->childCount() - 1);
        old->setParent({});
        engine.destroy(old);
    }
    const std::size_t count = minePictures.size();
    std::vector<HeldSprite>& coloured = coloredOf(kMineCategory);
    std::vector<HeldSprite>& grey = grayOf(kMineCategory);
    coloured.assign(count, HeldSprite());
    grey.assign(count, HeldSprite());
    progress_.at(kMineCategory - 1).assign(count, {});
    for (std::size_t n = 0; n < count; ++n) {
        const CataloguePicture picture =
            loadCataloguePicture(services, engine.resources(), category, minePictures[n].number);
        coloured[n] = picture.coloured;
        grey[n] = picture.thumbnail;
        progress_.at(kMineCategory - 1)[n] = picture.progress;
    }
    // Three buttons to a row, rounded up: 7 pictures give (7 + 2) / 3 = 3 rows, and the content is
    // then the first row's top plus three and a half row pitches high. No pictures give 0 rows.
    const auto rows = static_cast<float>((count + 2) / 3);
    auto& rect = target->component<platform::LayoutRect>();
    rect.size = {rect.size.x, kFirstRowTop + rows * kRowPitch + kRowPitch / 2};
    positionToCreate.at(kMineCategory - 1) = {0, kFirstRowTop, 0};
    layOut(kMineCategory, 0, static_cast<int>(count) - 1);
    const platform::Ref<CreateUI> self(object(), this);
    for (std::size_t n = 0; n < count; ++n) {
        auto& press = target->child(n)->addComponent<LongPress>();
        // The captured n is a place in the list, not a picture number. It stays right because a
        // reload replaces the buttons together with the list.
        press.action = [self, n] { self->askDelete(static_cast<int>(n)); };
    }
    if (mineEmpty) {
        mineEmpty->setActive(count == 0);
    }
    // The keeper skips its work when the view, the position and the number of buttons look
    // unchanged. A reload that ends with as many buttons as before would look just so, and the new
    // buttons would get no textures.
    keeper_.forget(kMineCategory);
    keepThumbnails();
}

void CreateUI::ownPicturesChanged() {
    // While a picture is open its number is its place in the list: the list waits for the menu.
    mineStale_ = true;
    // Outside the menu only the stale mark is left; reloadMine() clears it when the list is next
    // read.
    if (mine && sceneObject().engine().activeSceneIndex() == kMenuSceneIndex) {
        reloadMine();
    }
}

void CreateUI::askDelete(int n) {
    if (!deletePrompt || n < 0 || static_cast<std::size_t>(n) >= minePictures.size()) {
        return;
    }
    deleteAsked_ = n;
    deletePrompt->setActive(true);
}

void CreateUI::DeleteConfirmed() {
    if (deletePrompt) {
        deletePrompt->setActive(false);
    }
    // The request is taken and cleared in one step, so a second confirmation finds -1 and deletes
    // nothing.
    const int n = std::exchange(deleteAsked_, -1);
    if (n < 0 || static_cast<std::size_t>(n) >= minePictures.size()) {
        return;
    }
    platform::Services& services = sceneObject().engine().services();
    const OwnPicture picture = minePictures[static_cast<std::size_t>(n)];
    try {
        deleteOwnPicture(services.files(), picture.number);
        services.log().write("own picture " + std::to_string(picture.number) + " deleted");
    } catch (const platform::FileError& error) {
        services.log().write(std::string("own picture not deleted: ") + error.what());
    }
    // Reloads after a failed deletion too, so the buttons show what the folder really holds.
    reloadMine();
}

void CreateUI::DeleteCancelled() {
    deleteAsked_ = -1;
    if (deletePrompt) {
        deletePrompt->setActive(false);
    }
}
