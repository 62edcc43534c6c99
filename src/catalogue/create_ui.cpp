#include "catalogue/create_ui.hpp"

#include <map>
#include <string>

#include "catalogue/batches.hpp"
#include "catalogue/progress_mark.hpp"
#include "catalogue/scene_indices.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/services/files.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/ui_image.hpp"
#include "store/open_picture.hpp"
#include "store/settings_keys.hpp"
#include "store/store_pages.hpp"

platform::Ref<CreateUI> CreateUI::o;
int CreateUI::a = 0;

void CreateUI::start() {
    platform::Engine& engine = sceneObject().engine();
    if (!o) {
        o = platform::Ref<CreateUI>(object(), this);
        engine.keepThroughLoads(object());
        // Later batches are copied from it, whichever scene is loaded by then.
        engine.keepThroughLoads(buttonPrefab);
    } else {
        o->sceneObject().child(0)->setActive(true);
        // Hidden at once, so the new copy of the menu is never drawn over the kept one.
        sceneObject().setActive(false);
        engine.destroy(object());
    }
    if (a == 1) {
        return;
    }
    a = 1;
    // Only these two outlive a run; one write of the settings file, so a crash here cannot
    // lose them.
    platform::StoredSettings& settings = engine.services().settings();
    const int instruction = settings.getInt(kInstructionSetting, 0);
    const int rateUs = settings.getInt(kRateUsSetting, 0);
    settings.replaceAll({{kRateUsSetting, rateUs}, {kInstructionSetting, instruction}});
    showCategory(1);
    settings.setInt(categoryNumbered(1).batchKey, 0);
    startRoutine(check_prefabs());
    startRoutine(keepThumbnailsEveryFrame());
}

void CreateUI::update() {
    const platform::Engine& engine = sceneObject().engine();
    // A data folder that takes no files, from the start or since it went away during the run,
    // keeps this run's files in memory, where no save fails; a browser's store may refuse its
    // copy of the folder: the player hears of either the first frame it is so, in either scene.
    if (engine.services().files().savesFailing()) {
        showSaveProblem();
    }
    const bool held = engine.input().backKeyHeld();
    if (engine.activeSceneIndex() != kMenuSceneIndex) {
        // The key that left a picture is still down when the menu comes back; only a press
        // made in the menu quits, or one back press would leave the picture and the game.
        backArmed_ = false;
        return;
    }
    if (mineStale_ && mine) {
        reloadMine();
    }
    if (!held) {
        backArmed_ = true;
    } else if (backArmed_) {
        engine.services().system().quit();
    }
}

void CreateUI::showCategory(int c) {
    for (int b = 0; b < kMenuCategoryCount; ++b) {
        const bool current = b == c - 1;
        btn.at(static_cast<std::size_t>(b))->component<platform::UiImage>().sprite =
            sp_btn.at(static_cast<std::size_t>(2 * b + (current ? 0 : 1)));
    }
    one = c == 1;
    two = c == 2;
    three = c == 3;
    four = c == 4;
    mine = c == kMineCategory;
    for (int b = 0; b < kMenuCategoryCount; ++b) {
        scrollview.at(static_cast<std::size_t>(b))->setActive(b == c - 1);
    }
}

void CreateUI::first_cata() {
    showCategory(1);
}

void CreateUI::second_cata() {
    showCategory(2);
}

void CreateUI::third_cata() {
    showCategory(3);
}

void CreateUI::four_cata() {
    showCategory(4);
}

void CreateUI::mine_cata() {
    showCategory(kMineCategory);
    reloadMine();
}

void CreateUI::PlayLevel(int n) {
    platform::Engine& engine = sceneObject().engine();
    OpenPicture& picture = openPictureOf(engine);
    picture.levelNo = n;
    picture.category = categoryForLaunch(flags());
    if (picture.category != nullptr) {
        const auto entry = static_cast<std::size_t>(n);
        // The coloured image is made for the picture alone; the progress image is the very
        // sprite its button shows, so what the player paints is what the menu shows after.
        if (picture.category->own) {
            picture.ownNumber = minePictures.at(entry).number;
        }
        picture.coloredImage = coloredOf(picture.category->number).at(entry).sprite();
        picture.grayScaleImage = grayOf(picture.category->number).at(entry).show();
    }
    loading_screen->setActive(true);
    engine.loadScene(kColouringSceneIndex);
}

void CreateUI::RateUs() {
    platform::Services& services = sceneObject().engine().services();
    openStorePage(services.system(), StorePage::MenuRateTarget);
    services.settings().setInt(kRateUsSetting, 1);
}

void CreateUI::MoreGames() {
    openStorePage(sceneObject().engine().services().system(), StorePage::PublisherGames);
}

void CreateUI::showSaveProblem() {
    // Once a run: every later pause would fail the same way.
    if (saveNotice && !saveProblemShown_) {
        saveProblemShown_ = true;
        saveNotice->setActive(true);
    }
}

platform::ObjectRef& CreateUI::contentOf(int c) {
    std::array<platform::ObjectRef*, kMenuCategoryCount> contents{&content, &content1, &content2,
                                                                  &content3, &content4};
    return *contents.at(static_cast<std::size_t>(categoryNumbered(c).number - 1));
}

std::vector<HeldSprite>& CreateUI::coloredOf(int c) {
    std::array<std::vector<HeldSprite>*, kMenuCategoryCount> arrays{
        &coloredSprites, &coloredSprites1, &coloredSprites2, &coloredSprites3, &coloredSprites4};
    return *arrays.at(static_cast<std::size_t>(categoryNumbered(c).number - 1));
}

std::vector<HeldSprite>& CreateUI::grayOf(int c) {
    std::array<std::vector<HeldSprite>*, kMenuCategoryCount> arrays{
        &grayScaleSprites, &grayScaleSprites1, &grayScaleSprites2, &grayScaleSprites3,
        &grayScaleSprites4};
    return *arrays.at(static_cast<std::size_t>(categoryNumbered(c).number - 1));
}

const std::vector<PictureProgress>& CreateUI::progressOf(int c) const {
    return progress_.at(static_cast<std::size_t>(categoryNumbered(c).number - 1));
}

void CreateUI::showProgress(int c, int n, const PictureProgress& progress) {
    std::vector<PictureProgress>& kept =
        progress_.at(static_cast<std::size_t>(categoryNumbered(c).number - 1));
    const auto entry = static_cast<std::size_t>(n);
    // A picture may be left before its batch's counts were kept, or with no button showing it.
    if (entry >= kept.size()) {
        kept.resize(entry + 1);
    }
    kept[entry] = progress;
    const platform::ObjectRef& target = contentOf(c);
    if (entry < target->childCount()) {
        if (platform::Ref<ProgressMark> mark =
                target->child(entry)->getComponentInChildren<ProgressMark>()) {
            mark->show(progress);
        }
    }
}

void CreateUI::keepThumbnails() {
    for (int c = 1; c <= kMenuCategoryCount; ++c) {
        keeper_.keep(c, *contentOf(c), grayOf(c), flags().isSet(c));
    }
}

platform::Routine CreateUI::keepThumbnailsEveryFrame() {
    for (;;) {
        // The colouring scene paints into its picture's thumbnail: the menu's buttons wait.
        if (sceneObject().engine().activeSceneIndex() == kMenuSceneIndex) {
            keepThumbnails();
        }
        // Whatever moves a content or changes its buttons runs a frame of its own; a menu left
        // alone rests.
        co_await platform::NextRunFrame{};
    }
}
