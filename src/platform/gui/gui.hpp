#pragma once

#include <string_view>

#include "platform/core/color.hpp"
#include "platform/core/rect.hpp"

// The immediate-mode GUI, drawn with Dear ImGui over everything else. Components call these
// functions from their onGui() callback, which the engine calls twice a frame: a layout pass
// that measures (buttons report no press, sliders return the value they were given, nothing is
// drawn) and a draw pass that places, draws and answers. Coordinates are screen pixels with the
// origin at the upper-left corner, y growing downward.
namespace platform::gui {

// (x, y) is the upper-left corner, y growing downward; the engine's own rectangles have y up.
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

// The same place on a screen of screenHeight pixels as the engine's y-up rectangle.
platform::Rect toScreenRect(const Rect& rect, float screenHeight);

enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// How one kind of element looks.
struct Style {
    float fontSize = 20;  // pixels
    bool bold = false;
    Anchor alignment = Anchor::UpperLeft;
    Color textColor = Color::white();
    Color background{0, 0, 0, 0};
    float rounding = 0;
};

// The default look. Its styles are shared: a change to skin().label applies to every label drawn
// afterwards, by any component, until it is changed again.
struct Skin {
    Style label;
    Style box;
    Style button;
};
Skin& skin();
// The look skin() starts with.
Skin defaultSkin();

// A label over a rectangle, with the skin's label style (its background, when not clear, fills
// the rectangle behind the text).
void label(const Rect& rect, std::string_view text);

// Layout: an area over a rectangle, drawn with a box style, inside which elements stack from
// the top, each as wide as its group. Groups nest; a flexible space takes an equal part of the
// height its group has left over (a group holding one stretches in its parent).
void beginArea(const Rect& rect);
void beginArea(const Rect& rect, const Style& box);
void endArea();
void beginVertical();
void endVertical();
void space(float pixels);
void flexibleSpace();
void label(std::string_view text);
// A horizontal slider from `left` (at the left end) to `right`; returns the value after this
// frame's input.
float horizontalSlider(float value, float left, float right);
// True in the frame a press on the button is released over it.
bool button(std::string_view text);

}  // namespace platform::gui
