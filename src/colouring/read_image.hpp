#pragma once

#include <string>
#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/name.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/vec.hpp"

class GameUi;

namespace platform {
class Engine;
class Texture;
}  // namespace platform

// Turns the chosen picture into the tile grid: one tile, number label and border tile for every
// pixel that is not white, the palette in the order the scan meets its colours, the counters,
// the colour buttons, and the tiles already coloured in the progress image.
class ReadImage : public platform::ComponentOf<ReadImage> {
private:
    platform::Vec3 pos_;  // world position of the next tile

public:
    platform::ObjectRef tile;   // template: Tile, sprite renderer and hit area
    platform::ObjectRef tile1;  // template of the border tile
    platform::ObjectRef text;   // template of the number label
    int colorcount = 0;         // declared by the game and reset at start; nothing reads it

    // Builds the grid one frame after it is started, all within that frame.
    platform::Routine Read();
    // Decodes pixel (x, y) into a tile at the scan position.
    void AddColor(int x, int y);

private:
    // What every pixel of one build reads, looked up once for the whole scan.
    struct Scan {
        GameUi& ui;
        const platform::Texture& coloured;
        const platform::Texture& progress;
        platform::Engine& engine;
    };
    Scan currentScan();
    void addTile(int x, int y, const Scan& scan);

    void start() override;
    void placePicture(const GameUi& ui) const;
    void markCompletedColours(GameUi& ui) const;
    void showInstructionOnce(const GameUi& ui) const;
    // The palette entry pixel colour c belongs to; -1 when it starts a new one.
    int paletteEntryOf(const GameUi& ui, platform::Color c);

    // The tag and the label's text of a tile of colour number n (index n - 1), made once for
    // all the tiles of that colour.
    struct Number {
        platform::Name tag;
        std::string text;
    };
    const Number& numberOf(int n);

    std::vector<Number> numbers_;
    bool overflowReported_ = false;
    const Scan* scan_ = nullptr;  // while Read scans
};
