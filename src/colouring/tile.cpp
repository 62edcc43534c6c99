/*
 * Turns touches on a tile into coloured pixels. Both pointer handlers lead to Coloring, which
 * compares the tile with the selection held in the shared GameUi, paints the sprite, records the
 * pixel in the open picture and raises the count for its colour. The tile that brings a count to
 * its total also triggers the completion steps.
 */
#include "colouring/tile.hpp"

#include "colouring/game_ui.hpp"
#include "colouring/open_colours.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "store/open_picture.hpp"
#include "store/settings_keys.hpp"

platform::SpriteRenderer& Tile::rend() const {
    return sceneObject().component<platform::SpriteRenderer>();
}

platform::TextLabel3D& Tile::text() const {
    return label->component<platform::TextLabel3D>();
}

void Tile::Coloring() {
    if (isColored) {
        return;
    }
    GameUi& ui = *GameUi::o;
    if (ui.selectedColor != colorNumber) {
        return;
    }
    // Colour numbers start at 1 and the per-colour lists at 0, so number 3 uses entry 2.
    const auto entry = static_cast<std::size_t>(colorNumber - 1);
    const platform::Color colour = ui.colors.at(entry);
    rend().color = colour;
    text().text.clear();
    Bodr->setActive(false);
    // Set before the counts change, so a later touch returns at the top and the tile is counted
    // once.
    isColored = true;
    OpenPicture& open = openPictureOf(sceneObject().engine());
    open.record(x, y);

    const int filled = ++ui.tilesFilledOfEachColor.at(entry);
    // Equality holds just for the tile that reaches the total, so completion is handled once per
    // colour.
    const bool completed = filled == ui.totalTilesOfEachColor.at(entry);
    if (completed) {
        ui.colorButtons.at(entry)->child(1)->setActive(true);
        ++ui.numOfColorsCompletelyFilled;
        const platform::StoredSettings& settings = sceneObject().engine().services().settings();
        if (ui.numOfColorsCompletelyFilled == static_cast<int>(ui.colors.size()) &&
            ui.onPictureComplete) {
            ui.onPictureComplete(settings.getInt(kRateUsSetting, 0) != 1);
        }
    }
    // Only the pixel data: the whole-picture view and the save file pick it up later.
    open.progressTexture().setPixel(x, y, colour);
    if (completed) {
        advanceAfterCompleting(ui, colorNumber);
    }
}

void Tile::onPressBegin() {
    const platform::Engine& engine = sceneObject().engine();
    if (engine.input().touchCount() != 1) {
        return;
    }
    // Runs before the mode check, so a one-finger press colours in either mode.
    Coloring();
    GameUi& ui = *GameUi::o;
    if (ui.coloringType != ColoringType::click) {
        return;
    }
    ui.isMouseDown = true;
    ui.mouseDownPosition = engine.input().pointerPosition();
    ui.mouseDownTime = static_cast<float>(engine.time());
    ui.selected = object();
}

void Tile::onPointerOver() {
    const GameUi& ui = *GameUi::o;
    if (sceneObject().engine().input().touchCount() == 1 &&
        ui.coloringType == ColoringType::swipe && !ui.sweepHeld) {
        Coloring();
    }
}
