#include "scenes/menu_ui.hpp"

#include <array>
#include <string>

#include "catalogue/create_ui.hpp"
#include "catalogue/progress_mark.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/scroll_view.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "scenes/menu_art.hpp"
#include "scenes/mine_ui.hpp"
#include "scenes/night_look.hpp"
#include "scenes/settings_panel.hpp"
#include "scenes/ui_parts.hpp"
#include "store/translation.hpp"

namespace {

using platform::Color;
using platform::ObjectRef;
using platform::Vec2;

constexpr float kHeaderHeight = 130;
constexpr float kCategoryBarHeight = 124;
constexpr Vec2 kCategoryButton{98, 104};
constexpr float kCategoryPitch = 104;
constexpr float kPictureCell = 150;
constexpr float kThumbnailSide = 128;

constexpr Color kBackground{0.99f, 0.97f, 0.94f, 1};
constexpr Color kInk{0.16f, 0.15f, 0.20f, 1};
constexpr Color kQuietInk{0.45f, 0.43f, 0.50f, 1};
constexpr Color kCard = Color::white();
constexpr Color kVeil{1, 1, 1, 0.92f};
constexpr Color kClear{1, 1, 1, 0};
// The progress marks keep their colours in both looks: white on them reads at 4.5 : 1 or more.
constexpr Color kStartedMark{0.13f, 0.33f, 0.75f, 1};
constexpr Color kFinishedMark{0.10f, 0.50f, 0.22f, 1};
constexpr Color kNightVeil{kNightBackground.r, kNightBackground.g, kNightBackground.b, kVeil.a};

struct CategoryLook {
    const char* name;   // the button's object
    const char* label;  // what it reads, translated
    const char* icon;   // Material Icons
};
// "star", "pets", "restaurant", "today", "photo_library". The third category holds mostly food
// and drink, the rest flowers, trees and leaves.
constexpr std::array<CategoryLook, kMenuCategoryCount> kCategoryLooks{{
    {"Popular", trLater("Popular"), "\ue838"},
    {"Animals", trLater("Animals"), "\ue91d"},
    {"Food", trLater("Food & plants"), "\ue56c"},
    {"Daily", trLater("Daily"), "\ue8df"},
    {"Mine", trLater("Mine"), "\ue413"},
}};

// A strip as wide as its parent against its top, `top` below the edge.
ObjectRef topStrip(platform::Engine& engine, const std::string& name, ObjectRef parent, float top,
                   float height) {
    ObjectRef made = engine.createObject(name, parent);
    auto& rect = made->addComponent<platform::LayoutRect>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.size = {0, height};
    rect.anchoredPosition = {0, -top};
    return made;
}

void iconButton(platform::Engine& engine, const std::string& name, ObjectRef parent, float offsetX,
                const char* icon, std::function<void()> action) {
    constexpr float kSide = 60;
    ObjectRef made =
        ui_parts::pinned(engine, name, parent, {1, 0.5f}, {kSide, kSide}, {offsetX, 0});
    made->component<platform::LayoutRect>().pivot = {0.5f, 0.5f};
    ui_parts::fill(made, kCard, kSide / 2);
    nightImage(made, kNightCard);
    ui_parts::clickable(made, std::move(action));
    nightText(ui_parts::text(engine, "Icon", made, {kSide, kSide}, {}, icon, 34, kInk,
                             platform::UiFont::Icons),
              kNightInk);
}

// Material Icons' "settings" beside the header's other controls: a quiet glyph without their
// disc, as it is the one a player needs least often.
void addSettingsControl(platform::Engine& engine, ObjectRef header, ObjectRef panel) {
    constexpr float kSide = 60;
    ObjectRef made =
        ui_parts::pinned(engine, "Settings", header, {1, 0.5f}, {kSide, kSide}, {-188, 0});
    made->component<platform::LayoutRect>().pivot = {0.5f, 0.5f};
    ui_parts::fill(made, kClear);
    ui_parts::clickable(made, [panel] { panel->setActive(true); });
    nightText(ui_parts::text(engine, "Icon", made, {kSide, kSide}, {}, "\ue8b8", 30, kQuietInk,
                             platform::UiFont::Icons),
              kNightQuietInk);
}

ObjectRef buildHeader(platform::Engine& engine, ObjectRef catalogue, platform::Ref<CreateUI> menu) {
    ObjectRef header = topStrip(engine, "Header", catalogue, 0, kHeaderHeight);
    ObjectRef title = ui_parts::pinned(engine, "Title", header, {0, 0.5f}, {300, 100}, {28, 0});
    nightText(ui_parts::text(engine, "Name", title, {300, 56}, {0, 16}, "tilepaint", 46, kInk,
                             platform::UiFont::Bold),
              kNightInk);
    nightText(ui_parts::text(engine, "Tagline", title, {300, 30}, {0, -28}, tr("colour by number"),
                             20, kQuietInk),
              kNightQuietInk);
    // Material Icons' "apps" and "star_rate".
    iconButton(engine, "MoreGames", header, -116, "\ue5c3",
               platform::bindMethod(menu, &CreateUI::MoreGames));
    iconButton(engine, "Rate", header, -44, "\ue838",
               platform::bindMethod(menu, &CreateUI::RateUs));
    return header;
}

// A category button in the night look: the picture of its state drawn dark, and light ink on
// it while it is not current (the current one keeps its bright fill and dark ink). The
// catalogue shows a category by giving its button the day picture of that state; this swaps
// in the look's own.
class NightTab : public platform::ComponentOf<NightTab> {
public:
    std::size_t button = 0;

private:
    void update() override {
        platform::SceneObject& tab = sceneObject();
        auto& image = tab.component<platform::UiImage>();
        const std::vector<platform::SpritePtr>& day = categoryButtonArt();
        const std::vector<platform::SpritePtr>& night = nightCategoryButtonArt();
        const bool current =
            image.sprite == day.at(2 * button) || image.sprite == night.at(2 * button);
        const bool dark = nightLookShows(tab.engine());
        const platform::SpritePtr& wanted = (dark ? night : day).at(2 * button + (current ? 0 : 1));
        // The current picture is the same by day and at night, so a tab that becomes current
        // at night keeps its sprite: its ink must be looked at too.
        const Color ink = dark && !current ? kNightInk : kInk;
        if (image.sprite == wanted && tab.child(0)->component<platform::UiText>().color == ink) {
            return;
        }
        image.sprite = wanted;
        for (std::size_t child = 0; child < tab.childCount(); ++child) {
            tab.child(child)->component<platform::UiText>().color = ink;
        }
        tab.engine().requestFrame();
    }
};

void buildCategoryButtons(platform::Engine& engine, ObjectRef catalogue, CreateUI& menu,
                          platform::Ref<CreateUI> controller) {
    ObjectRef bar = topStrip(engine, "Categories", catalogue, kHeaderHeight, kCategoryBarHeight);
    const std::array<void (CreateUI::*)(), kMenuCategoryCount> switches{
        &CreateUI::first_cata, &CreateUI::second_cata, &CreateUI::third_cata, &CreateUI::four_cata,
        &CreateUI::mine_cata};
    for (std::size_t b = 0; b < kCategoryLooks.size(); ++b) {
        const float x = (static_cast<float>(b) - 2) * kCategoryPitch;
        ObjectRef button = ui_parts::pinned(engine, kCategoryLooks[b].name, bar, {0.5f, 0.5f},
                                            kCategoryButton, {x, 0});
        button->addComponent<platform::UiImage>().sprite = menu.sp_btn.at(2 * b + 1);
        ui_parts::clickable(button, platform::bindMethod(controller, switches[b]));
        ui_parts::text(engine, "Icon", button, {60, 44}, {0, 24}, kCategoryLooks[b].icon, 38, kInk,
                       platform::UiFont::Icons);
        // Room for two lines: "Food & plants" and its translations wrap.
        ui_parts::text(engine, "Label", button, {kCategoryButton.x - 8, 40}, {0, -26},
                       tr(kCategoryLooks[b].label), 16, kInk, platform::UiFont::Bold);
        button->addComponent<NightTab>().button = b;
        menu.btn.push_back(button);
    }
}

void buildScrollViews(platform::Engine& engine, ObjectRef catalogue, CreateUI& menu) {
    const float top = kHeaderHeight + kCategoryBarHeight;
    std::array<ObjectRef*, kMenuCategoryCount> contents{
        &menu.content, &menu.content1, &menu.content2, &menu.content3, &menu.content4};
    for (std::size_t c = 0; c < contents.size(); ++c) {
        ObjectRef view =
            ui_parts::spanning(engine, std::string("Pictures ") + std::to_string(c + 1), catalogue,
                               {0, 0}, {1, 1}, {}, {0, top});
        // Clear, but it takes the pointer, so a drag between the buttons scrolls too.
        ui_parts::fill(view, kClear);
        ObjectRef content = topStrip(engine, "Content", view, 0, 0);
        view->addComponent<platform::ScrollView>().content = content;
        *contents[c] = content;
        menu.scrollview.push_back(view);
    }
}

// A mark over the thumbnail's lower right corner: a pill with the percentage while the
// picture is started, a disc with a tick once it is finished (ProgressMark shows one).
void addProgressMark(platform::Engine& engine, ObjectRef cell) {
    ObjectRef mark = ui_parts::pinned(engine, "Progress", cell, {1, 0}, {kPictureCell, 40});
    mark->addComponent<ProgressMark>();
    ObjectRef percent = ui_parts::pinned(engine, "Percent", mark, {1, 0}, {66, 32}, {-4, 4});
    ui_parts::fill(percent, kStartedMark, 16);
    percent->component<platform::UiImage>().takesPointer = false;
    ui_parts::text(engine, "Text", percent, {62, 28}, {}, "", 18, Color::white(),
                   platform::UiFont::Bold);
    ObjectRef tick = ui_parts::pinned(engine, "Done", mark, {1, 0}, {36, 36}, {-4, 4});
    ui_parts::fill(tick, kFinishedMark, 18);
    tick->component<platform::UiImage>().takesPointer = false;
    // Material Icons' "check".
    ui_parts::text(engine, "Icon", tick, {36, 36}, {}, "\ue5ca", 28, Color::white(),
                   platform::UiFont::Icons);
    percent->setActive(false);
    tick->setActive(false);
}

ObjectRef buildPictureButton(platform::Engine& engine) {
    ObjectRef cell = engine.createTemplate("Picture");
    auto& rect = cell->addComponent<platform::LayoutRect>();
    rect.anchorMin = {0.5f, 1};
    rect.anchorMax = {0.5f, 1};
    rect.size = {kPictureCell, kPictureCell};
    ui_parts::fill(cell, kCard, 22);
    nightImage(cell, kNightCard);
    ui_parts::clickable(cell, [] {});
    ObjectRef thumbnail =
        ui_parts::pinned(engine, "Thumbnail", cell, {0.5f, 0.5f}, {kThumbnailSide, kThumbnailSide});
    thumbnail->addComponent<platform::UiImage>().takesPointer = false;
    addProgressMark(engine, cell);
    return cell;
}

ObjectRef buildLoading(platform::Engine& engine, ObjectRef root) {
    ObjectRef loading = ui_parts::spanning(engine, "Loading", root, {0, 0}, {1, 1});
    ui_parts::fill(loading, kVeil);
    nightImage(loading, kNightVeil);
    nightText(ui_parts::text(engine, "Icon", loading, {100, 100}, {0, 50}, "\ue3f4", 80, kQuietInk,
                             platform::UiFont::Icons),
              kNightQuietInk);
    nightText(ui_parts::text(engine, "Text", loading, {400, 50}, {0, -30}, tr("Loading..."), 30,
                             kQuietInk),
              kNightQuietInk);
    loading->setActive(false);
    return loading;
}

}  // namespace

void buildMenuUi(platform::Engine& engine, CreateUI& menu) {
    const platform::Ref<CreateUI> controller(menu.object(), &menu);
    const ObjectRef root = menu.object();
    menu.sp_btn = categoryButtonArt();
    menu.buttonPrefab = buildPictureButton(engine);

    ObjectRef catalogue = ui_parts::spanning(engine, "Catalogue", root, {0, 0}, {1, 1});
    ui_parts::fill(catalogue, kBackground);
    nightImage(catalogue, kNightBackground);
    const ObjectRef header = buildHeader(engine, catalogue, controller);
    buildCategoryButtons(engine, catalogue, menu, controller);
    buildScrollViews(engine, catalogue, menu);
    menu.loading_screen = buildLoading(engine, root);
    menu.saveNotice = ui_parts::timedNotice(engine, "SaveNotice", root,
                                            tr("Progress could not be saved"), 24, 36);
    addSettingsControl(engine, header, buildSettingsPanel(engine, root));
    buildMineUi(engine, menu);
}
