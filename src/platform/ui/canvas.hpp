#pragma once

#include "platform/core/component.hpp"
#include "platform/core/enabled_list.hpp"
#include "platform/core/vec.hpp"

namespace platform {

class Engine;

// The root of a UI tree, on a root object. Its children with a LayoutRect are laid out on a
// reference of 540 x 960 canvas units scaled to the screen: the scale is the largest that
// keeps the whole reference visible, and the canvas's own rectangle covers the whole screen
// (so it is 540 wide and taller than 960 on a narrow screen).
//
// Coordinates: like a screen-space overlay, a UI object's world position is in screen pixels
// (origin lower-left, y up). The layout puts the canvas object at the screen's centre with the
// screen scale as its local scale, so a child's world position is the canvas's centre plus
// scale times its canvas-unit offset. A scroll content's world y is therefore in pixels.
//
// Canvases are drawn (and take the pointer) in increasing sortingOrder, then in the engine's
// object order; within a canvas, children after their parents and later siblings over earlier
// ones.
class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr bool kPerFrame = false;  // drawn and hit by the UI passes
    static constexpr Vec2 kReference{540, 960};

    int sortingOrder = 0;

    // Screen pixels per canvas unit on this screen.
    static float scaleFor(int screenWidth, int screenHeight);
    // The canvas's own size in canvas units on this screen.
    static Vec2 sizeFor(int screenWidth, int screenHeight);
    // Puts the canvas's object at the screen's centre with the screen scale.
    void placeOnScreen();

private:
    template <class>
    friend class EnabledList;
    void onEnable() override;
    void onDisable() override;

    ListPlace listed_;
};

// Lays out every active canvas of the engine: canvas transforms, then every LayoutRect below
// them, parents before children, hidden ones too (see ui_layout.hpp for the per-frame pass).
void layOutCanvases(const Engine& engine);

}  // namespace platform
