#pragma once

#include <vector>

#include "platform/ui/ui_tree.hpp"

namespace platform {

class Canvas;
class Engine;

// What the last layout passes did, for tests and the benchmark.
struct UiLayoutStats {
    long long passes = 0;  // layout passes since the engine started
    int placed = 0;        // LayoutRects the last pass placed
    int elements = 0;      // elements the last pass found in view
};

// The layout pass lays out every active canvas from the canvas down and lists the elements in
// view, in drawing order (see forEachUiElement). Inside a scroll view it skips what the view
// hides: a child of an element below a view is placed (its own LayoutRect, a few sums), but when
// neither its rectangle nor what it and its children covered at their last layout meets the
// view, nothing below it is visited, laid out, drawn or hit. Hidden elements are laid out again
// once they come into view or are asked for (screenRectOf, listButtons).
//
// The draw lays out once a frame, after the per-frame step. The pointer, the wheel and
// automation reuse that layout while the engine's change count stands (nothing made, destroyed,
// moved, shown or hidden since), and lay out again otherwise. A LayoutRect's own fields set
// after the draw show, and are hit, from the next layout: taps land on what was drawn.
const std::vector<UiElement>& currentUiLayout(const Engine& engine);
// Lays out now, whatever changed: the draw pass.
const std::vector<UiElement>& layOutUi(const Engine& engine);
// Lays out every element below every canvas, hidden ones too.
void layOutEveryUiElement(const Engine& engine);
UiLayoutStats uiLayoutStats(const Engine& engine);

// Canvases keep themselves in the engine's UI list while enabled on an active object.
void listCanvas(Canvas& canvas);
void unlistCanvas(Canvas& canvas);

}  // namespace platform
