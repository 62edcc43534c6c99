#pragma once

#include <vector>

#include "platform/image/sprite.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"

namespace platform {
class Engine;
class Services;
class Texture;
}  // namespace platform

// The picture the colouring scene has open, with everything its savers need: the category and
// picture number that name its files, its coloured reference image, the progress image the scene
// paints into and the order its tiles were coloured in. The menu's launch (CreateUI::PlayLevel)
// hands the picture over here, and the colouring scene, its savers, the view and the replay read
// it; the hand-off record Manager is its object in the scenes. One per engine, so it lasts
// through scene loads as the kept menu does.
class OpenPicture {
public:
    // The category current at the launch, or none: then nothing is saved. The menu keeps exactly
    // one category flag set, so the savers' order of testing the flags and the launch's agree.
    const Category* category = nullptr;
    int levelNo = 0;                     // picture number within the category
    int ownNumber = 0;                   // an own picture's number, which names its files
    platform::SpritePtr coloredImage;    // the coloured reference image
    platform::SpritePtr grayScaleImage;  // the progress image

    // n + the category's offset, or an own picture's number. Needs a category;
    // IndexOutOfRangeError for a picture number outside it.
    int fileNumber() const;
    // The textures of the two images; MissingReferenceError when no picture was handed over.
    platform::Texture& colouredTexture() const;
    platform::Texture& progressTexture() const;

    // The colouring order. It is whole when the player's every coloured tile is in it, or
    // partial (nothing kept or written, so no replay) when the file beside the save file was
    // corrupt or missing under coloured tiles; see colouring/colouring_record.
    bool orderWhole() const { return orderWhole_; }
    const std::vector<TileAt>& order() const { return order_; }
    // A tile just coloured; Tile::Coloring reports each one once.
    void record(int x, int y) {
        if (orderWhole_) {
            order_.push_back({static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)});
        }
    }
    // A whole order: the one read for the picture, or an empty one after a reset.
    void startOrder(std::vector<TileAt> order = {});
    void loseOrder();
    // Writes the order beside the save file (atomically; not when partial). A failed write is
    // one log line; the save goes on.
    void saveOrder(platform::Services& services) const;

private:
    std::vector<TileAt> order_;
    bool orderWhole_ = true;
};

// The engine's open picture; empty until the first launch.
OpenPicture& openPictureOf(const platform::Engine& engine);
