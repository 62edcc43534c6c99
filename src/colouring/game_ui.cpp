/*
 * Drives the colouring screen. Each update handles the back key, then the long press that turns
 * tapping into sweeping, and last the release that returns to tapping. Select() and UnSelect()
 * keep the selected colour, the tint of its uncoloured tiles and the size of its button in step;
 * colour numbers count from 1, and 0 means none is selected.
 */
#include "colouring/game_ui.hpp"

#include <string>

#include "catalogue/create_ui.hpp"
#include "colouring/colour_button.hpp"
#include "colouring/read_image.hpp"
#include "colouring/tile.hpp"
#include "colouring/tile_animation.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/layout_rect.hpp"
#include "store/settings_keys.hpp"
#include "store/store_pages.hpp"

namespace {

constexpr float kSelectedButtonShrink = 1.5f;
constexpr float kLongPressSeconds = 0.2f;
constexpr float kLongPressPixels = 10;
constexpr int kLongPressVibrationMs = 50;

}  // namespace

platform::Ref<GameUi> GameUi::o;

void GameUi::start() {
    o = platform::Ref<GameUi>(object(), this);
    // The selection and both lists are emptied before the Read routine starts, so nothing from an
    // earlier picture mixes with the new grid.
    selectedColor = 0;
    colors.clear();
    tiles.clear();
    coloringType = ColoringType::click;
    startRoutine(readImage->Read());
    if (CreateUI::o) {
        // The kept menu stays alive, out of sight, until the player goes back.
        CreateUI::o->sceneObject().child(1)->setActive(false);
        CreateUI::o->sceneObject().child(0)->setActive(false);
    }
}

void GameUi::update() {
    platform::Engine& engine = sceneObject().engine();
    const platform::Input& input = engine.input();
    if (!input.backKeyHeld()) {
        backArmed_ = true;
    } else if (instruction && instruction->activeSelf()) {
        // As the card's own button: the first back closes it, the picture stays open.
        instruction->setActive(false);
        // The press that closes the card must not also leave the picture: Back() stays disarmed
        // until an update finds the key up.
        backArmed_ = false;
    } else if (backArmed_) {
        Back();
    }
    if (coloringType == ColoringType::click && isMouseDown) {
        // A finger held still sends nothing: the long press comes on time all the same.
        engine.wakeAt(mouseDownTime + kLongPressSeconds);
    }
    if (coloringType == ColoringType::click && isMouseDown &&
        static_cast<float>(engine.time()) > mouseDownTime + kLongPressSeconds) {
        // A press begun at 2.0 s is judged once, just after 2.2 s. With the pointer less than 10
        // pixels from where it went down, sweeping starts; at 12 pixels the press is dropped and
        // can no longer become a long one. Only the distance at that moment counts, not the path
        // in between.
        if (platform::distance(mouseDownPosition, input.pointerPosition()) < kLongPressPixels) {
            coloringType = ColoringType::swipe;
            selected->addComponent<TileAnimation>();
            engine.services().vibration().vibrate(kLongPressVibrationMs);
        } else {
            isMouseDown = false;
        }
    }
    // Comes last, so a release in the same frame in which sweeping began still ends it.
    if (input.primaryReleasedThisFrame()) {
        coloringType = ColoringType::click;
        isMouseDown = false;
        sweepHeld = false;
    }
}

void GameUi::Select(int n) {
    // Gives the old button its size back first. Without this, choosing the same colour twice would
    // shrink a 150 wide button to 100 and then to 67, and a single UnSelect() would bring it back
    // only to 100.
    UnSelect();
    tintUncolouredTiles(n, tileLook.highlight);
    selectedColor = n;
    auto& rect =
        colorButtons.at(static_cast<std::size_t>(n - 1))->component<platform::LayoutRect>();
    rect.size = {rect.size.x / kSelectedButtonShrink, rect.size.y / kSelectedButtonShrink};
    scaleButtonFace(colorButtons.at(static_cast<std::size_t>(n - 1)), 1 / kSelectedButtonShrink);
}

void GameUi::UnSelect() {
    // With nothing selected there is no button to restore, and an index of -1 would be out of
    // range.
    if (selectedColor < 1) {
        return;
    }
    tintUncolouredTiles(selectedColor, tileLook.paper);
    auto& rect = colorButtons.at(static_cast<std::size_t>(selectedColor - 1))
                     ->component<platform::LayoutRect>();
    rect.size = rect.size * kSelectedButtonShrink;
    scaleButtonFace(colorButtons.at(static_cast<std::size_t>(selectedColor - 1)),
                    kSelectedButtonShrink);
    // Cleared last, since the tint and both button lookups above still need the old number.
    selectedColor = 0;
}

void GameUi::RateUs() {
    platform::Services& services = sceneObject().engine().services();
    openStorePage(services.system(), StorePage::GameDetails);
    services.settings().setInt(kRateUsSetting, 1);
    rateUsPanel->setActive(false);
}

void GameUi::MoreGames() {
    openStorePage(sceneObject().engine().services().system(), StorePage::PublisherGames);
}

void GameUi::tintUncolouredTiles(int colorNumber, platform::Color tint) const {
    const platform::Engine& engine = sceneObject().engine();
    for (const platform::ObjectRef& found : engine.findWithTag(std::to_string(colorNumber))) {
        // Tiles carry their colour number as their tag, coloured or not. Those already coloured
        // are passed over, or the tint would replace their colour.
        if (!found->component<Tile>().isColored) {
            found->component<platform::SpriteRenderer>().color = tint;
        }
    }
}
