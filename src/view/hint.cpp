/*
 * Picks a tile still to be coloured, steers the camera to it and keeps the button in step with the
 * picture. FindTile settles the colour first, searches from the world point under the middle of
 * the free band, then hands a position and size to WayBack's glide, which passes the position on
 * to CameraControl's target. update() polls GameUi and does nothing until the colours exist.
 */
#include "view/hint.hpp"

#include <algorithm>

#include "colouring/game_ui.hpp"
#include "colouring/nearest_tile.hpp"
#include "colouring/open_colours.hpp"
#include "colouring/tile.hpp"
#include "colouring/tile_animation.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_text.hpp"
#include "view/camera_control.hpp"
#include "view/picture_framing.hpp"
#include "view/way_back.hpp"

namespace {

constexpr float kDisabledIconAlpha = 0.35f;

}  // namespace

float Hint::bandMiddle() const {
    const platform::Engine& engine = sceneObject().engine();
    const PictureBand band =
        pictureBand(engine.screenWidth(), engine.screenHeight(), bottomUnits, topUnits);
    return (band.top + band.bottom) / 2;
}

void Hint::FindTile() {
    GameUi& ui = *GameUi::o;
    if (nextOpenColour(ui, 0) == 0) {
        return;
    }
    // The tile search below reads ui.selectedColor, so a colour with tiles left has to be selected
    // first. Asking from selectedColor - 1 returns the selected colour itself while it is open;
    // another answer means it is complete.
    if (ui.selectedColor == 0) {
        ui.Select(nextOpenColour(ui, 0));
    } else if (const int open = nextOpenColour(ui, ui.selectedColor - 1);
               open != ui.selectedColor) {
        ui.Select(open);
    }
    const platform::Engine& engine = sceneObject().engine();
    const platform::Camera& camera = *ui.cam;
    const float middle = bandMiddle();
    const platform::Vec3 viewMiddle =
        camera.screenToWorld({static_cast<float>(engine.screenWidth()) / 2,
                              middle * static_cast<float>(engine.screenHeight()), 0});
    const Tile* tile = nearestUncolouredTile(ui.tiles, ui.selectedColor, viewMiddle);
    if (tile == nullptr) {
        return;
    }
    // As near as a freshly opened picture starts, where a tile's number reads well.
    const float size = std::min(camera.orthographicSize,
                                readableSize(engine.screenWidth(), engine.screenHeight()));
    // The view is 2 * size high, so with a middle of 0.55 and a size of 20 the camera stands 0.05
    // * 40 = 2 units below the tile, which brings the tile to the band's middle. The goal size
    // counts here, not the present one, because the offset has to fit when the glide ends.
    const platform::Vec3 over{static_cast<float>(tile->x),
                              static_cast<float>(tile->y) - (middle - 0.5f) * 2 * size,
                              CameraControl::cam->target.z};
    glide->glideTo({over, size});
    tile->sceneObject().addComponent<TileAnimation>();
    lastTile_ = TilePlace{tile->x, tile->y};
}

void Hint::update() {
    const GameUi* ui = GameUi::o.get();
    if (ui == nullptr || ui->colors.empty()) {
        return;
    }
    const bool open = nextOpenColour(*ui, 0) != 0;
    control->component<platform::Button>().interactable = open;
    control->child(0)->component<platform::UiText>().color.a = open ? 1 : kDisabledIconAlpha;
}
