/*
 * Builds a card over the menu that shows two preferences and changes them on a click. A click
 * copies the stored preferences, alters one field and hands the copy back to the store, without
 * touching the labels. The component's update reads the store and rewrites both labels, so the
 * panel keeps no values of its own that could fall out of step. buildSettingsPanel has to fill in
 * both label references, because update uses them unchecked.
 */
#include "scenes/settings_panel.hpp"

#include <string>

#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "preferences/preferences.hpp"
#include "scenes/night_look.hpp"
#include "scenes/ui_parts.hpp"
#include "store/translation.hpp"

namespace {

using platform::Color;
using platform::ObjectRef;

constexpr Color kVeil{0, 0, 0, 0.45f};
constexpr Color kCard = Color::white();
constexpr Color kInk{0.16f, 0.15f, 0.20f, 1};
constexpr Color kChoice{0.93f, 0.93f, 0.96f, 1};
constexpr Color kAccent{0.20f, 0.52f, 0.95f, 1};
constexpr platform::Vec2 kCentre{0.5f, 0.5f};
constexpr platform::Vec2 kCardSize{440, 330};
constexpr platform::Vec2 kChoiceSize{170, 60};

// Light leaves the switch and shares the last return, so a value outside the three named ones also
// reads as "Light".
const char* themeWords(ThemeChoice theme) {
    switch (theme) {
        case ThemeChoice::night:
            return tr("Night");
        case ThemeChoice::desktop:
            return tr("Desktop");
        case ThemeChoice::light:
            break;
    }
    return tr("Light");
}

ObjectRef inkText(platform::Engine& engine, const std::string& name, ObjectRef parent,
                  platform::Vec2 size, platform::Vec2 offset, const std::string& words,
                  float fontSize, platform::UiFont font = platform::UiFont::Regular) {
    ObjectRef made =
        ui_parts::text(engine, name, parent, size, offset, words, fontSize, kInk, font);
    nightText(made, kNightInk);
    return made;
}

// A row of the card: what it sets at the left, the control that changes it at the right.
ObjectRef choiceRow(platform::Engine& engine, ObjectRef card, const std::string& name,
                    const std::string& title, float y, std::function<void()> action) {
    // Offsets run from the card's centre: the title spans -200 to 0 and the control 20 to 190,
    // both within the card's half width of 220.
    inkText(engine, name + "Title", card, {200, 60}, {-100, y}, title, 24);
    ObjectRef control = ui_parts::pinned(engine, name, card, kCentre, kChoiceSize, {105, y});
    ui_parts::fill(control, kChoice, 16);
    nightImage(control, kNightPanel);
    ui_parts::clickable(control, std::move(action));
    // The label starts empty because SettingsPanel::update writes its words. It is returned
    // instead of the control so that the panel can keep it.
    return inkText(engine, "Label", control, kChoiceSize, {}, "", 24, platform::UiFont::Bold);
}

}  // namespace

void SettingsPanel::ToggleAutoAdvance() {
    PreferencesStore& store = preferencesOf(sceneObject().engine());
    Preferences changed = store.get();
    // Only this field of the copy changes, so the theme goes back to the store as it was.
    changed.autoAdvance = !changed.autoAdvance;
    store.set(changed);
}

void SettingsPanel::NextTheme() {
    PreferencesStore& store = preferencesOf(sceneObject().engine());
    Preferences changed = store.get();
    // The last branch takes the desktop's theme, and any other value, back to light, so the cycle
    // always goes on.
    changed.theme = changed.theme == ThemeChoice::light   ? ThemeChoice::night
                    : changed.theme == ThemeChoice::night ? ThemeChoice::desktop
                                                          : ThemeChoice::light;
    store.set(changed);
}

// Writing the words here and not in the click handlers also gives the empty labels their first
// text.
void SettingsPanel::update() {
    const Preferences& preferences = preferencesOf(sceneObject().engine()).get();
    autoAdvanceLabel->component<platform::UiText>().text =
        preferences.autoAdvance ? tr("On") : tr("Off");
    themeLabel->component<platform::UiText>().text = themeWords(preferences.theme);
}

ObjectRef buildSettingsPanel(platform::Engine& engine, ObjectRef root) {
    ObjectRef veil = ui_parts::spanning(engine, "Settings", root, {0, 0}, {1, 1});
    ui_parts::fill(veil, kVeil);
    ObjectRef card = ui_parts::pinned(engine, "Card", veil, kCentre, kCardSize);
    ui_parts::fill(card, kCard, 24);
    nightImage(card, kNightCard);
    inkText(engine, "Title", card, {400, 60}, {0, 115}, tr("Settings"), 32, platform::UiFont::Bold);

    // The component sits on the veil, the object that is shown and hidden as a whole.
    auto& panel = veil->addComponent<SettingsPanel>();
    const platform::Ref<SettingsPanel> ref(veil, &panel);
    // The rows are 60 high: this one spans 10 to 70 and the next -65 to -5, between the title,
    // which ends at 85, and Done, which starts at -85.
    panel.autoAdvanceLabel =
        choiceRow(engine, card, "AutoAdvance", tr("Next colour when done"), 40,
                  platform::bindMethod(ref, &SettingsPanel::ToggleAutoAdvance));
    panel.themeLabel = choiceRow(engine, card, "Theme", tr("Theme"), -35,
                                 platform::bindMethod(ref, &SettingsPanel::NextTheme));
    ObjectRef done = ui_parts::pinned(engine, "Done", card, kCentre, {200, 60}, {0, -115});
    ui_parts::fill(done, kAccent, 16);
    // The handle is captured by value because the action outlives this function.
    ui_parts::clickable(done, [veil] { veil->setActive(false); });
    ui_parts::text(engine, "Label", done, {200, 60}, {}, tr("Done"), 24, Color::white(),
                   platform::UiFont::Bold);
    veil->setActive(false);
    return veil;
}
