// Resetting a picture: GameUi's return to the grey start image.

#include <algorithm>
#include <string>

#include "colouring/game_ui.hpp"
#include "colouring/palette.hpp"
#include "colouring/progress_save.hpp"
#include "colouring/tile.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/services.hpp"
#include "store/open_picture.hpp"
#include "store/picture_files.hpp"

void GameUi::Reset() {
    startRoutine(ResetRoutine());
}

platform::Routine GameUi::ResetRoutine() {
    const platform::Engine& engine = sceneObject().engine();
    engine.log().write(std::to_string(openPictureOf(engine).levelNo));
    replaceProgressWithStartImage();
    co_await platform::WaitForSeconds{0};
    recountAfterReset();
}

void GameUi::replaceProgressWithStartImage() {
    platform::Engine& engine = sceneObject().engine();
    OpenPicture& open = openPictureOf(engine);
    if (open.category == nullptr) {
        return;
    }
    const platform::SpritePtr grey =
        engine.resources().loadSprite(greyImagePath(*open.category, open.fileNumber()));
    // The picture is back at its start image, so a new, whole order begins.
    open.startOrder();
    // Called after startOrder because this save also writes the order, and it is the new, empty
    // one that belongs beside the start image.
    std::optional<ProgressImage> start = saveStartImage(engine, *grey->texture());
    if (!start) {
        return;
    }
    // Stored in the open picture as well as shown, because recountAfterReset takes its progress
    // pixels from there.
    open.grayScaleImage = start->sprite;
    image->component<platform::SpriteRenderer>().sprite =
        surroundedPicture(tileLook, start->sprite);
}

// Rebuilds the counters from the tiles instead of leaving them at 0, so tiles that the start image
// already shows in their colour still count. Tiles, counters and button marks then agree with the
// progress image.
void GameUi::recountAfterReset() {
    numOfColorsCompletelyFilled = 0;
    std::fill(tilesFilledOfEachColor.begin(), tilesFilledOfEachColor.end(), 0);
    const OpenPicture& open = openPictureOf(sceneObject().engine());
    const platform::Texture& coloured = open.colouredTexture();
    const platform::Texture& progress = open.progressTexture();
    for (const platform::Ref<Tile>& ref : tiles) {
        Tile& tile = *ref;
        // An uncoloured tile already has its number and border and adds nothing to the filled
        // count.
        if (!tile.isColored) {
            continue;
        }
        const platform::Color c = coloured.getPixel(tile.x, tile.y);
        // The start image can hold a tile's colour already; such a tile stays coloured and is
        // counted again.
        if (matchesWithinTolerance(progress.getPixel(tile.x, tile.y), c)) {
            tile.rend().color = c;
            ++tilesFilledOfEachColor.at(static_cast<std::size_t>(tile.colorNumber - 1));
            continue;
        }
        // The selection outlasts the reset, so tiles of the selected colour go back to the
        // highlight and the others to plain paper.
        tile.rend().color = selectedColor == tile.colorNumber ? tileLook.highlight : tileLook.paper;
        tile.isColored = false;
        // Whatever the zoom, an uncoloured tile shows its number and border again, as one never
        // coloured does, so the player can see which colour it takes.
        tile.text().text = std::to_string(tile.colorNumber);
        tile.Bodr->setActive(true);
    }
    for (std::size_t i = 0; i < totalTilesOfEachColor.size(); ++i) {
        const bool complete = totalTilesOfEachColor[i] == tilesFilledOfEachColor.at(i);
        // Set both ways, so marks from before the reset disappear: a colour with 12 of 12 filled
        // drops to 0 of 12, is no longer complete and loses its mark. Child 1 is the same mark
        // that markCompletedColours switches on.
        colorButtons.at(i)->child(1)->setActive(complete);
        if (complete) {
            ++numOfColorsCompletelyFilled;
        }
    }
}
