#pragma once

#include <optional>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/vec.hpp"

class WayBack;

// The free hint: finds an uncoloured tile of the selected colour nearest to the middle of the
// view, glides the camera over it (zooming in to a readable size when the view is far out) and
// pulses it. Its control is disabled once the picture has nothing left to colour.
class Hint : public platform::ComponentOf<Hint> {
public:
    struct TilePlace {
        int x;
        int y;
    };

    platform::Ref<WayBack> glide;  // the camera's glide, shared with the way back
    platform::ObjectRef control;   // its button, with the icon in child 0
    // Canvas units the UI takes at the screen's bottom and top, off the picture.
    float bottomUnits = 0;
    float topUnits = 0;

    // Bound to the control. With no colour selected (or a complete one) it first selects the
    // next colour with tiles left, as the colour bar would.
    void FindTile();

    // The tile the last hint chose.
    std::optional<TilePlace> lastTile() const { return lastTile_; }

private:
    void update() override;
    float bandMiddle() const;  // fraction of the screen's height

    std::optional<TilePlace> lastTile_;
};
