// Leaving, pausing and going on to the next picture: GameUi's save of the progress image and the
// catalogue's refresh.

#include <string>

#include "catalogue/create_ui.hpp"
#include "catalogue/scene_indices.hpp"
#include "colouring/game_ui.hpp"
#include "colouring/next_picture.hpp"
#include "colouring/progress_save.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/ui_image.hpp"
#include "store/open_picture.hpp"
#include "store/picture_progress.hpp"

// Saves before loading the menu, because the save takes its images from the open picture and
// updates the catalogue entry that the menu will show.
void GameUi::Back() {
    saveAndRefresh();
    sceneObject().engine().loadScene(kMenuSceneIndex);
}

void GameUi::NextPicture() {
    // The save comes first because saveAndRefresh works on whichever picture is open, and
    // launching the next one changes that.
    saveAndRefresh();
    const OpenPicture& open = openPictureOf(sceneObject().engine());
    // Without a catalogue or a category there is no list to search, so these cases end at the
    // menu, as does a search that finds nothing.
    if (CreateUI::o && open.category != nullptr) {
        if (const std::optional<int> next =
                nextUnfinishedPicture(*CreateUI::o, open.category->number, open.levelNo)) {
            CreateUI::o->PlayLevel(*next);
            return;
        }
    }
    sceneObject().engine().loadScene(kMenuSceneIndex);
}

void GameUi::onApplicationPause(bool /*paused*/) {
    saveAndRefresh();
}

// Works in two stages: the save itself, which needs only an open picture with a category, and the
// catalogue refresh, which also needs the menu object.
void GameUi::saveAndRefresh() {
    platform::Engine& engine = sceneObject().engine();
    const OpenPicture& open = openPictureOf(engine);
    if (open.category == nullptr) {
        return;
    }
    std::optional<ProgressImage> decoded =
        saveOpenPicture(engine, open.progressTexture(), DecodeFrom::WrittenBytes);
    if (!decoded) {
        return;
    }
    // Kept before the catalogue check, so the decoded texture is held even when there is no menu
    // to refresh. The thumbnail sprite and the progress count below both use it.
    screenTexture = decoded->texture;
    if (!CreateUI::o) {
        return;
    }
    // The catalogue shows the new progress as soon as the menu is back, without reading the file.
    CreateUI& menu = *CreateUI::o;
    const int category = open.category->number;
    // levelNo counts from 0 and indexes both the category's image list and the children of its
    // content object.
    const auto entry = static_cast<std::size_t>(open.levelNo);
    menu.grayOf(category).at(entry) = HeldSprite(decoded->sprite);
    menu.contentOf(category)->child(entry)->child(0)->component<platform::UiImage>().sprite =
        platform::Sprite::wholeOf(screenTexture);
    menu.showProgress(category, open.levelNo,
                      countProgress(open.colouredTexture(), *screenTexture));
}
