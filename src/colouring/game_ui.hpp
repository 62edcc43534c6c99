#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "colouring/coloring_type.hpp"
#include "colouring/tile_look.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/vec.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/sprite_renderer.hpp"

class ReadImage;
class Tile;

// The tint of the uncoloured tiles of the selected colour by day.
inline constexpr platform::Color kSelectedTileTint = kDayTiles.highlight;

// The colouring scene's controller: the palette and its counters, the selected colour, the
// press mode and the long-press watch. The scene sets up the public fields; ReadImage fills the
// palette and the tiles.
class GameUi : public platform::ComponentOf<GameUi> {
public:
    platform::ObjectRef gamePlayPanel;  // the control panel
    platform::ObjectRef screenShotPanel;
    platform::ObjectRef screenShot;
    platform::ObjectRef rateUsPanel;
    platform::ObjectRef loading;      // visible until the grid is built
    platform::ObjectRef instruction;  // shown on the first picture ever opened
    platform::Ref<ReadImage> readImage;
    std::vector<platform::ObjectRef> colorButtons;  // entry i belongs to colour number i + 1
    std::vector<platform::Color> colors;            // the palette: colour number n is entry n - 1
    int selectedColor = 0;                          // 0: none
    int numOfColorsCompletelyFilled = 0;
    std::vector<int> totalTilesOfEachColor;
    std::vector<int> tilesFilledOfEachColor;
    ColoringType coloringType = ColoringType::click;
    // A sweep that completed a colour colours nothing more until its finger lifts, so it does
    // not run on into the colour that auto-advance selected.
    bool sweepHeld = false;
    std::vector<platform::Ref<Tile>> tiles;  // in scan order
    bool isMouseDown = false;                // a press on a tile is watched for a long press
    float mouseDownTime = 0;                 // seconds since start
    platform::Vec3 mouseDownPosition;        // screen pixels
    platform::ObjectRef selected;            // the tile object of that press
    platform::ObjectRef linedTiles;          // parent of the border tiles
    platform::ObjectRef tilesParent;
    platform::ObjectRef numberParent;
    platform::ObjectRef image;  // the whole picture, shown when zoomed far out
    platform::Ref<platform::SpriteRenderer> FadingAnimation;
    platform::Ref<platform::Camera> cam;  // the reset reads its orthographic size
    platform::ObjectRef resetPrompt;      // asks before a reset: it clears the picture's progress
    TileLook tileLook = kDayTiles;        // how uncoloured tiles are painted (see showTileLook)
    // Called by the tile whose colouring finishes the picture, with whether the rate prompt is
    // due ("rateus" not yet 1); the scene shows the finished picture, then the prompt.
    std::function<void(bool askForRating)> onPictureComplete;

    static platform::Ref<GameUi> o;

    // Selects colour number n: its uncoloured tiles take the look's highlight and its button
    // shrinks.
    void Select(int n);
    // Clears the selection, undoing what Select did.
    void UnSelect();
    // Opens the game's store page and stops the rate prompt from coming back.
    void RateUs();
    // Saves the picture, refreshes its thumbnail in the catalogue and returns to the menu.
    void Back();
    // Opens the publisher's store page.
    void MoreGames();
    // Saves the picture and opens the next unfinished picture of its category; the menu when
    // there is none.
    void NextPicture();
    // Clears the picture back to its grey start image, save file included.
    void Reset();

private:
    void start() override;
    void update() override;
    // Pausing and resuming both save, so closing the app keeps every coloured tile.
    void onApplicationPause(bool paused) override;
    // Writes the progress image to the save file and shows it as the picture's thumbnail.
    void saveAndRefresh();
    void tintUncolouredTiles(int colorNumber, platform::Color tint) const;
    // Writes the start image over the save file and shows it, then in a later frame brings the
    // tiles, counters and completed-colour marks into line with it.
    platform::Routine ResetRoutine();
    void replaceProgressWithStartImage();
    void recountAfterReset();

    std::shared_ptr<platform::Texture> screenTexture;  // decoded from the last save
    // The back key that closed the instruction card leaves the picture only once it has been
    // released and pressed again.
    bool backArmed_ = true;
};
