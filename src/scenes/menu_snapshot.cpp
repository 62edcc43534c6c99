/*
 * Reads the kept menu controller and its scene objects into one JSON value. catalogueSnapshot
 * first brings the layout up to date, then gathers the category tabs, the scroll views, the
 * contents of each category and the player's own pictures. contentState does the work for one
 * category, judging each button's visibility from screen rectangles. Categories are numbered from
 * 1, while the lists they index start at 0.
 */
#include "scenes/menu_snapshot.hpp"

#include <optional>

#include "catalogue/create_ui.hpp"
#include "catalogue/progress_mark.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_tree.hpp"
#include "scenes/menu_art.hpp"

namespace {

nlohmann::json xyz(platform::Vec3 v) {
    // The first element is a number, so the list becomes a JSON array; pairs that start with a
    // string become an object instead.
    return {v.x, v.y, v.z};
}

nlohmann::json rectJson(const platform::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

// The night look's pictures count as the day's they stand for.
int spriteIndex(const CreateUI& menu, const platform::ObjectRef& button) {
    // Gives the place of the button's sprite in sp_btn, or -1 if it has no image or an unknown
    // sprite. For tab b, 2b means current and 2b + 1 not current, so 5 is the third tab while
    // another is shown.
    const platform::Ref<platform::UiImage> image = button->getComponent<platform::UiImage>();
    const std::vector<platform::SpritePtr>& night = nightCategoryButtonArt();
    for (std::size_t i = 0; image && i < menu.sp_btn.size(); ++i) {
        if (image->sprite == menu.sp_btn[i] || (i < night.size() && image->sprite == night[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// A button shows when its view is shown and their screen rectangles meet.
bool insideClip(const platform::Rect& button, const std::optional<platform::Rect>& clip) {
    if (!clip) {
        return false;
    }
    // Both sides must be above zero, so a button that merely touches the view's edge counts as
    // hidden.
    const platform::Rect met = platform::intersect(button, *clip);
    return met.width > 0 && met.height > 0;
}

const char* markName(ProgressMark::Shown shown) {
    switch (shown) {
        case ProgressMark::Shown::Percent:
            return "percent";
        case ProgressMark::Shown::Tick:
            return "tick";
        case ProgressMark::Shown::None:
            // Leaves the switch for the shared return, which also covers a value outside the enum.
            break;
    }
    return "none";
}

// What the button's mark shows, and the counts it shows it from.
nlohmann::json progressState(const platform::SceneObject& button, const PictureProgress& progress) {
    // A button without a mark is reported as "none", though its counts are still given.
    const platform::Ref<ProgressMark> mark = button.getComponentInChildren<ProgressMark>();
    return {{"tiles", progress.tiles},
            {"coloured", progress.coloured},
            {"percent", progress.percent()},
            {"mark", markName(mark ? mark->shown() : ProgressMark::Shown::None)}};
}

nlohmann::json contentState(CreateUI& menu, int c) {
    const platform::ObjectRef& content = menu.contentOf(c);
    // The content's parent is the scroll view, whose rectangle clips the buttons.
    const platform::SceneObject& view = *content->parent();
    std::optional<platform::Rect> clip;
    // clip stays empty for a view that is not shown, which makes each of its buttons invisible
    // whatever its rectangle.
    if (view.activeInHierarchy()) {
        clip = platform::screenRectFromTransform(view);
    }
    nlohmann::json buttons = nlohmann::json::array();
    for (std::size_t n = 0; n < content->childCount(); ++n) {
        const platform::SceneObject& button = *content->child(n);
        const platform::Rect screen = platform::screenRectFromTransform(button);
        // Child n and entry n of progressOf must describe the same picture. at() throws if the
        // content has more children than there are entries.
        buttons.push_back({{"n", static_cast<int>(n)},
                           {"position", xyz(button.localPosition())},
                           {"rect", rectJson(screen)},
                           {"visible", insideClip(screen, clip)},
                           {"progress", progressState(button, menu.progressOf(c).at(n))}});
    }
    const platform::Ref<platform::LayoutRect> rect = content->getComponent<platform::LayoutRect>();
    // creationPoint is looked up at c - 1, so category 1 reads entry 0.
    return {{"y", content->position().y},
            {"height", rect ? rect->rectSize().y : 0},
            {"creationPoint", xyz(menu.positionToCreate.at(static_cast<std::size_t>(c - 1)))},
            {"buttons", std::move(buttons)}};
}

}  // namespace

nlohmann::json catalogueSnapshot(const platform::Engine& engine) {
    if (!CreateUI::o) {
        return nullptr;
    }
    CreateUI& menu = *CreateUI::o;
    // Rectangles as the next frame draws them.
    platform::layOutCanvases(engine);
    int category = 0;
    // Stops at the first flag that is set; 0 means that none is. The flags are also reported one
    // by one below, so a state with several set can still be seen.
    for (int c = 1; c <= kMenuCategoryCount && category == 0; ++c) {
        if (menu.flags().isSet(c)) {
            category = c;
        }
    }
    nlohmann::json scrollViews = nlohmann::json::array();
    for (const platform::ObjectRef& view : menu.scrollview) {
        // The view's own switch, whatever its parents' state, unlike the activeInHierarchy tests
        // below. A missing view counts as off.
        scrollViews.push_back(view && view->activeSelf());
    }
    nlohmann::json categoryButtons = nlohmann::json::array();
    for (const platform::ObjectRef& button : menu.btn) {
        categoryButtons.push_back({{"sprite", spriteIndex(menu, button)},
                                   {"rect", rectJson(platform::screenRectFromTransform(*button))}});
    }
    nlohmann::json contents = nlohmann::json::array();
    for (int c = 1; c <= kMenuCategoryCount; ++c) {
        contents.push_back(contentState(menu, c));
    }
    nlohmann::json mine = nlohmann::json::array();
    for (const OwnPicture& picture : menu.minePictures) {
        mine.push_back({{"number", picture.number},
                        {"detail", picture.detail},
                        {"sourceName", picture.sourceName}});
    }
    return {{"category", category},
            {"flags",
             {{"one", menu.one},
              {"two", menu.two},
              {"three", menu.three},
              {"four", menu.four},
              {"mine", menu.mine}}},
            {"scrollViews", std::move(scrollViews)},
            {"categoryButtons", std::move(categoryButtons)},
            {"loadingScreen", menu.loading_screen && menu.loading_screen->activeInHierarchy()},
            {"saveNotice", menu.saveNotice && menu.saveNotice->activeInHierarchy()},
            {"contents", std::move(contents)},
            {"mine",
             {{"pictures", std::move(mine)},
              {"empty", menu.mineEmpty && menu.mineEmpty->activeInHierarchy()},
              {"deletePrompt", menu.deletePrompt && menu.deletePrompt->activeInHierarchy()}}}};
}
