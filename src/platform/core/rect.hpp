#pragma once

namespace platform {

// An axis-aligned rectangle with y up, (x, y) its lower-left corner: texture pixels for a
// sprite, fractions of the screen for a camera's viewport, pixels for a place on the screen.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(Rect, Rect) = default;
};

}  // namespace platform
