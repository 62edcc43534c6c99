#pragma once

namespace platform {
class BrowserBridge;
class Engine;
class FrameLoop;
class WebPage;
class WebStore;
}  // namespace platform

// Connects the running game to its page, for as long as the page lives. The page's hiding
// (visibilitychange, pagehide) runs the game's pause at once, since a hidden page gets no more
// animation frames, and copies the data folder to the store: a hidden page keeps running until
// the copy is kept, while at pagehide (a reload, a closed tab) the browser may end the page
// before IndexedDB has it, so what is sure to survive is every save made before. The page (and
// its test) reaches the game through exported functions, which answer null or 0 before the
// game has started:
//   tilepaint_snapshot()             the automation snapshot (docs/automation.md) as JSON text,
//                                    with `screen`: the game's [width, height] in pixels
//   tilepaint_store_settled()        1 when no copy to the store runs or is due
//   tilepaint_frame_milliseconds(n, shown)  draws n frames of the scene as it is, each put on
//                                    the canvas when shown is 1; the mean length
void connectToPage(platform::Engine& engine, platform::FrameLoop& loop, platform::WebPage& page,
                   platform::BrowserBridge& bridge, platform::WebStore& store);
