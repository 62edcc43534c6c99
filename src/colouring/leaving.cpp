// Leaving and pausing a picture: GameUi's save of the progress image and the catalogue's
// refresh.

#include <string>

#include "catalogue/create_ui.hpp"
#include "colouring/game_ui.hpp"
#include "colouring/manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/files.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/ui_image.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"

namespace {

constexpr int kMenuSceneIndex = 0;

platform::SpritePtr wholeSprite(const std::shared_ptr<platform::Texture>& texture) {
    const platform::Rect whole{0, 0, static_cast<float>(texture->width()),
                               static_cast<float>(texture->height())};
    return platform::Sprite::create(texture, whole, {0.5f, 0.5f}, 100);
}

}  // namespace

void GameUi::Back() {
    saveAndRefresh();
    sceneObject().engine().loadScene(kMenuSceneIndex);
}

void GameUi::onApplicationPause(bool /*paused*/) {
    saveAndRefresh();
}

void GameUi::saveAndRefresh() {
    if (!CreateUI::o) {
        return;
    }
    CreateUI& menu = *CreateUI::o;
    const Category* category = categoryForSaving(menu.flags());
    if (category == nullptr) {
        return;
    }
    const Manager& manager = *Manager::o;
    const platform::Texture& progress = manager.progressTexture();
    platform::Services& services = sceneObject().engine().services();
    const int f = fileNumber(*category, manager.levelNo);
    std::vector<std::uint8_t> png;
    try {
        png = saveProgress(services.files(), *category, f, progress);
    } catch (const platform::FileError& error) {
        // The old file stays whole and the progress lives on in memory and in the thumbnail.
        services.log().write(std::string("progress not saved: ") + error.what());
        menu.showSaveProblem();
        png = progress.encodeToPng();
    }
    const platform::Texture& coloured = manager.colouredTexture();
    std::optional<ProgressImage> decoded = decodeProgress(png, coloured.width(), coloured.height());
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
        .sprite = wholeSprite(screenTexture);
}
