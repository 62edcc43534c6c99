/*
 * Applies a look to the tile grid and to the whole picture. showTileLook stores the look in the
 * GameUi and recolours the existing tiles in place, while surroundedPicture leaves its input alone
 * and builds a second sprite when one is needed.
 */
#include "colouring/tile_look.hpp"

#include <cstdint>
#include <memory>
#include <vector>

#include "colouring/game_ui.hpp"
#include "colouring/tile.hpp"
#include "platform/core/engine.hpp"

void showTileLook(GameUi& ui, const TileLook& look) {
    ui.tileLook = look;
    for (const platform::Ref<Tile>& ref : ui.tiles) {
        Tile& tile = *ref;
        tile.text().color = look.ink;
        tile.Bodr->component<platform::SpriteRenderer>().color = look.lineTint;
        if (!tile.isColored) {
            tile.rend().color = tile.colorNumber == ui.selectedColor ? look.highlight : look.paper;
        }
    }
    // Colours move no change count: the frame is asked for.
    ui.sceneObject().engine().requestFrame();
}

platform::SpritePtr surroundedPicture(const TileLook& look, const platform::SpritePtr& picture) {
    // With a white surround the swap would change nothing, and a missing sprite or texture has no
    // pixels to read, so the input goes back as it is.
    if (look.surround == platform::Color::white() || !picture || !picture->texture()) {
        return picture;
    }
    const platform::Texture& source = *picture->texture();
    const int channels = source.channels();
    std::vector<std::uint8_t> pixels = source.pixels();
    const std::uint8_t surround[3] = {platform::channelByte(look.surround.r),
                                      platform::channelByte(look.surround.g),
                                      platform::channelByte(look.surround.b)};
    // Stepping by the channel count leaves a fourth byte, the alpha, untouched. Just exact white
    // matches: 255, 255, 254 stays.
    for (std::size_t at = 0; at + 2 < pixels.size(); at += static_cast<std::size_t>(channels)) {
        if (pixels[at] == 255 && pixels[at + 1] == 255 && pixels[at + 2] == 255) {
            pixels[at] = surround[0];
            pixels[at + 1] = surround[1];
            pixels[at + 2] = surround[2];
        }
    }
    auto texture =
        std::make_shared<platform::Texture>(source.width(), source.height(), source.format());
    texture->setPixels(source.width(), source.height(), std::move(pixels));
    texture->apply();
    // The same rectangle, pivot and scale let the copy take the original's place.
    return platform::Sprite::create(texture, picture->rect(), picture->pivot(),
                                    picture->pixelsPerUnit());
}
