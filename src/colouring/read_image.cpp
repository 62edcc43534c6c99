/*
 * Builds the colouring grid from the coloured and progress images in one scan, column by column.
 * Read gathers what the scan needs into a Scan and publishes it through scan_; AddColor passes
 * each pixel to addTile, which finds or adds the palette entry, updates the counters and makes the
 * tile's objects. Completed colours are marked and the colouring order is read only after the
 * scan, when the tiles and counters are whole. GameUi::o must be set before Read resumes, since
 * currentScan dereferences it.
 */
#include "colouring/read_image.hpp"

#include <string>

#include "colouring/colour_button.hpp"
#include "colouring/colouring_record.hpp"
#include "colouring/game_ui.hpp"
#include "colouring/palette.hpp"
#include "colouring/tile.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "store/open_picture.hpp"
#include "store/settings_keys.hpp"

void ReadImage::start() {
    pos_ = {0, 0, 0};
    colorcount = 0;
}

platform::Routine ReadImage::Read() {
    co_await platform::WaitForSeconds{0};
    const Scan scan = currentScan();
    placePicture(scan.ui);
    scan_ = &scan;
    // Forgotten however the scan ends, an exception included.
    struct Forget {
        const Scan*& scan;
        ~Forget() { scan = nullptr; }
    } forget{scan_};
    const platform::Texture& coloured = scan.coloured;
    // At most one tile a pixel: the list is not copied again as it grows.
    scan.ui.tiles.reserve(static_cast<std::size_t>(coloured.width()) *
                          static_cast<std::size_t>(coloured.height()));
    // This order decides the colour numbers, since a new colour takes the next free number.
    // buildPalette scans the same way, x outer and y inner.
    for (int x = 0; x < coloured.width(); ++x) {
        for (int y = 0; y < coloured.height(); ++y) {
            AddColor(x, y);
            pos_.y += 1;
        }
        pos_.y = 0;
        // pos_ follows x and y, counting on the zero that start gave it.
        pos_.x += 1;
    }
    markCompletedColours(scan.ui);
    readColouringOrder(scan.engine, scan.ui);
    scan.ui.loading->setActive(false);
    showInstructionOnce(scan.ui);
}

void ReadImage::placePicture(const GameUi& ui) const {
    const OpenPicture& open = openPictureOf(sceneObject().engine());
    const platform::Texture& progress = open.progressTexture();
    const auto width = static_cast<float>(progress.width());
    const auto height = static_cast<float>(progress.height());
    // Centred on the tile grid and spanning it exactly: tile (x, y) covers x ± 0.5, y ± 0.5.
    const platform::Sprite& sprite = *open.grayScaleImage;
    const float unitsWide = sprite.rect().width / sprite.pixelsPerUnit();
    const float unitsHigh = sprite.rect().height / sprite.pixelsPerUnit();
    platform::SceneObject& picture = *ui.image;
    picture.setPosition({(width - 1) / 2, (height - 1) / 2, 0});
    // The scale cancels the sprite's own size: a picture 40 pixels wide at 100 pixels per unit
    // spans 0.4 units, so its x scale is 40 / 0.4 = 100, and its centre lies at x 19.5.
    picture.setLocalScale({width / unitsWide, height / unitsHigh, 1});
    picture.component<platform::SpriteRenderer>().sprite = open.grayScaleImage;
}

ReadImage::Scan ReadImage::currentScan() {
    platform::Engine& engine = sceneObject().engine();
    const OpenPicture& open = openPictureOf(engine);
    return {*GameUi::o, open.colouredTexture(), open.progressTexture(), engine};
}

void ReadImage::AddColor(int x, int y) {
    // During Read the shared lookups are used; a call outside it makes its own for this one pixel.
    addTile(x, y, scan_ != nullptr ? *scan_ : currentScan());
}

void ReadImage::addTile(int x, int y, const Scan& scan) {
    GameUi& ui = scan.ui;
    const platform::Color c = scan.coloured.getPixel(x, y);
    const platform::Color p = scan.progress.getPixel(x, y);
    if (!isTilePixel(c)) {
        return;
    }
    int index = paletteEntryOf(ui, c);
    if (index >= 0) {
        ++ui.totalTilesOfEachColor.at(static_cast<std::size_t>(index));
    } else {
        // The two counters and the palette grow together, so one index is valid in all three
        // lists.
        ui.totalTilesOfEachColor.push_back(1);
        ui.tilesFilledOfEachColor.push_back(0);
        ui.colors.push_back(c);
        index = static_cast<int>(ui.colors.size()) - 1;
        showColourOnButton(ui.colorButtons.at(static_cast<std::size_t>(index)), c);
    }
    const auto entry = static_cast<std::size_t>(index);
    // Colour numbers are one above their index, which leaves 0 free to mean that no colour is
    // selected.
    const int n = index + 1;
    const Number& number = numberOf(n);

    platform::Engine& engine = scan.engine;
    const platform::ObjectRef label = engine.instantiate(text, pos_, ui.numberParent);
    const platform::ObjectRef tileObject = engine.instantiate(tile, pos_, ui.tilesParent);
    const platform::ObjectRef border = engine.instantiate(tile1, pos_, ui.linedTiles);
    // Each handle looked up once: this runs for every pixel of the picture.
    platform::SceneObject& madeTile = *tileObject;
    madeTile.setTag(number.tag);

    Tile& made = madeTile.component<Tile>();
    made.label = label;
    made.Bodr = border;
    // Coordinates and colour numbers are stored in 16 bits, so none may exceed 32767.
    made.x = static_cast<std::int16_t>(x);
    made.y = static_cast<std::int16_t>(y);
    made.colorNumber = static_cast<std::int16_t>(n);
    platform::TextLabel3D& number3D = made.text();
    number3D.text = number.text;

    const platform::Color q = ui.colors.at(entry);
    // The progress pixel is compared with the palette entry, not with the pixel's own colour,
    // because a near shade that joined the entry is painted in the entry's colour.
    if (matchesWithinTolerance(p, q)) {
        made.rend().color = q;
        number3D.text.clear();
        made.isColored = true;
        ++ui.tilesFilledOfEachColor.at(entry);
        border->setActive(false);
    } else {
        made.isColored = false;
    }
    ui.tiles.emplace_back(tileObject, &made);
}

// Grows the list until it reaches n, so entry n - 1 holds the text of n. The returned reference
// holds until a later call adds an entry, which may move the list.
const ReadImage::Number& ReadImage::numberOf(int n) {
    while (static_cast<int>(numbers_.size()) < n) {
        std::string text = std::to_string(numbers_.size() + 1);
        // Braced initialisers run left to right, so the tag is made from the text before the text
        // is moved away.
        numbers_.push_back({platform::Name(text), std::move(text)});
    }
    return numbers_[static_cast<std::size_t>(n - 1)];
}

int ReadImage::paletteEntryOf(const GameUi& ui, platform::Color c) {
    const int match = matchPaletteEntry(ui.colors, c);
    // A colour without a match gets a new entry only while a button is left for it. The empty
    // palette also returns here, so the search below has an entry 0 to start from.
    if (match >= 0 || ui.colors.size() < ui.colorButtons.size() || ui.colors.empty()) {
        return match;
    }
    // More colours than the colour bar has buttons: each extra one joins its nearest entry, so
    // the picture stays playable with the colours it can show.
    if (!overflowReported_) {
        overflowReported_ = true;
        sceneObject().engine().log().write(
            "the picture has more colours than the " + std::to_string(ui.colorButtons.size()) +
            " colour buttons; the extra ones join their nearest colour");
    }
    // Unlike matchPaletteEntry this search has no distance limit, so it finds an entry however far
    // the colour is; the lower index wins a tie.
    int nearest = 0;
    for (std::size_t i = 1; i < ui.colors.size(); ++i) {
        if (paletteDistance(ui.colors[i], c) <
            paletteDistance(ui.colors[static_cast<std::size_t>(nearest)], c)) {
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

void ReadImage::markCompletedColours(GameUi& ui) const {
    for (std::size_t i = 0; i < ui.colors.size(); ++i) {
        // Each entry was created by a tile, so its total is at least 1 and equal counters mean
        // real completion, not 0 against 0.
        if (ui.totalTilesOfEachColor.at(i) == ui.tilesFilledOfEachColor.at(i)) {
            ui.colorButtons.at(i)->child(1)->setActive(true);
            // Adds to the count without clearing it, so it relies on the count being 0 before the
            // scan.
            ++ui.numOfColorsCompletelyFilled;
        }
    }
}

void ReadImage::showInstructionOnce(const GameUi& ui) const {
    platform::StoredSettings& settings = sceneObject().engine().services().settings();
    if (settings.getInt(kInstructionSetting, 0) != 1) {
        ui.instruction->setActive(true);
        // Stored as soon as the card is shown, so later pictures skip it however the player closes
        // it.
        settings.setInt(kInstructionSetting, 1);
    }
}
