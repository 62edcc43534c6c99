#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/hit_area.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"

// One tile of the grid: the pixel it stands for, its colour number, and whether the player has
// coloured it. Filled in by ReadImage when the grid is built. It is its own hit area (the
// unit square on the tile), so a tile carries one component less.
class Tile : public platform::ComponentOf<Tile, platform::HitArea> {
public:
    // Presses only: thousands of tiles stay out of the per-frame step and the GUI pass.
    static constexpr bool kPerFrame = false;
    // Two bytes each: a picture is at most Resources::kMaxSide pixels a side and has fewer
    // colours than that, and a large picture has tens of thousands of tiles.
    std::int16_t x = 0;  // pixel column, also world x
    std::int16_t y = 0;  // pixel row from the bottom, also world y
    std::int16_t colorNumber = 0;
    bool isColored = false;
    platform::ObjectRef label;  // the number's object
    platform::ObjectRef Bodr;   // the border tile

    // The tile's sprite and its number's label, found on their objects when asked rather than
    // held: a picture of 256 x 256 has 65,536 tiles.
    platform::SpriteRenderer& rend() const;
    platform::TextLabel3D& text() const;

    // Colours the tile when it is uncoloured and its colour is the selected one.
    void Coloring();

private:
    void onPressBegin() override;
    void onPointerOver() override;
};
