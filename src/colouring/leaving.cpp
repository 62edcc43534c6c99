// Leaving and pausing a picture: GameUi's save of the progress image and the catalogue's
// refresh.

#include <string>

#include "catalogue/create_ui.hpp"
#include "colouring/game_ui.hpp"
#include "colouring/manager.hpp"
#include "colouring/progress_save.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/ui_image.hpp"

namespace {

constexpr int kMenuSceneIndex = 0;

}  // namespace

void GameUi::Back() {
    saveAndRefresh();
    sceneObject().engine().loadScene(kMenuSceneIndex);
}

void GameUi::onApplicationPause(bool /*paused*/) {
    saveAndRefresh();
}

void GameUi::saveAndRefresh() {
    const Category* category = openPictureCategory();
    if (category == nullptr) {
        return;
    }
    CreateUI& menu = *CreateUI::o;
    const Manager& manager = *Manager::o;
    std::optional<ProgressImage> decoded = saveOpenPicture(
        sceneObject().engine(), *category, manager.progressTexture(), DecodeFrom::WrittenBytes);
    if (!decoded) {
        return;
    }
    screenTexture = decoded->texture;
    const auto entry = static_cast<std::size_t>(manager.levelNo);
    menu.grayOf(category->number).at(entry) = decoded->sprite;
    menu.contentOf(category->number)
        ->child(entry)
        ->child(0)
        ->component<platform::UiImage>()
        .sprite = platform::Sprite::wholeOf(screenTexture);
}
