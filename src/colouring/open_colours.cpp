/*
 * Compares the filled and total counters to find a colour with work left, and selects it when the
 * auto-advance preference is on.
 */
#include "colouring/open_colours.hpp"

#include "colouring/game_ui.hpp"
#include "platform/core/engine.hpp"
#include "preferences/preferences.hpp"

int nextOpenColour(const GameUi& ui, int after) {
    const int count = static_cast<int>(ui.colors.size());
    for (int step = 1; step <= count; ++step) {
        // Colour numbers start at 1, so the wrap is done on a 0-based value: with 4 colours and
        // `after` 3 the order is 4, 1, 2, 3.
        const int colour = (after + step - 1) % count + 1;
        const auto entry = static_cast<std::size_t>(colour - 1);
        if (ui.tilesFilledOfEachColor.at(entry) < ui.totalTilesOfEachColor.at(entry)) {
            return colour;
        }
    }
    return 0;
}

void advanceAfterCompleting(GameUi& ui, int completed) {
    if (!preferencesOf(ui.sceneObject().engine()).get().autoAdvance) {
        return;
    }
    if (const int next = nextOpenColour(ui, completed); next != 0) {
        ui.Select(next);
        ui.sweepHeld = ui.coloringType == ColoringType::swipe;
    }
}
