#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "colouring/game_ui.hpp"
#include "colouring/tile.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/resources.hpp"
#include "platform/image/texture.hpp"
#include "platform/services/services.hpp"
#include "platform/services/vibration.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "view/picture_finish.hpp"

// A picture drawn as text, top row first; every character is a colour of the legend and '.'
// is white.
using Legend = std::map<char, platform::Color>;
std::shared_ptr<platform::Texture> drawPicture(
    const std::vector<std::string>& rows, const Legend& legend,
    platform::TextureFormat format = platform::TextureFormat::RGBA32);

// A row of up to 16 colours, keys 'a', 'b', ..., far enough apart that each starts its own
// palette entry.
std::pair<std::string, Legend> distinctColourRow(int count);

// A progress image of the picture's size in a grey that matches no test colour.
std::shared_ptr<platform::Texture> blankProgress(int width, int height);

// Colours as 8-bit images hold them: each channel value / 255.
platform::Color rgb8(int r, int g, int b, int a = 255);
platform::Color grey8(int value);

// The red and blue most test pictures are drawn in: far apart, and far from white.
inline const platform::Color kRed = rgb8(204, 26, 26);
inline const platform::Color kBlue = rgb8(26, 51, 230);

// A fresh engine with its own data and assets folders, the UI's pointer handling as in the game,
// the colouring scene at build index 1 and the instruction overlay already seen, so taps reach
// the tiles.
class CreateUI;

class ColouringFixture : public ::testing::Test {
protected:
    // editor: the game runs as inside the editing environment.
    explicit ColouringFixture(bool editor = false);
    ~ColouringFixture() override;

    void frames(int count);
    // The finish that follows a picture's last tile, run until the rate prompt is due.
    PictureFinish& finish();
    void runFinish();
    void frame(const platform::InputEvents& events);

    // Hands the picture over as the menu would (picture 0 of the kept menu's category, or of
    // none without one), loads the colouring scene and runs until the grid is built.
    void openPicture(std::shared_ptr<platform::Texture> coloured,
                     std::shared_ptr<platform::Texture> progress = nullptr);
    // The kept menu controller as the colouring scene finds it after a launch: the flag of
    // category c set, and empty children for the catalogue, the loading overlay and the save
    // notice. It is inactive, so its start-up never runs.
    CreateUI& keepMenu(int category);
    // Writes a built-in image into this test's assets folder.
    void writeResource(const std::string& path, const platform::Texture& image);

    GameUi& ui();
    Tile& tileAt(int x, int y);
    // The screen point of the centre of tile (x, y).
    platform::Vec2 screenOf(int x, int y);

    void touchDown(platform::Vec2 at, int finger = 1);
    void touchMove(platform::Vec2 at, int finger = 1);
    void touchUp(int finger = 1);
    void tap(int x, int y);
    // Taps the middle of a UI element as laid out on the screen.
    void tapElement(platform::ObjectRef element);

    platform::RecordingVibration& vibration();
    platform::Texture& progressTexture();

    std::filesystem::path dataFolder;
    std::filesystem::path assetsFolder;
    platform::Resources resources;
    std::unique_ptr<platform::Services> services;
    std::unique_ptr<platform::Engine> engine;
    platform::UiPointerRouter uiPointer;
    static constexpr double kFrame = 1.0 / 60;
};
