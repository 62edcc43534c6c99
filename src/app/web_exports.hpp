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
// animation frames, and copies the data folder to the store; a reload or a closed tab so loses
// no saved tile. The page (and its test) reaches the game through exported functions:
//   tilepaint_snapshot()             the automation snapshot (docs/automation.md) as JSON text,
//                                    with `screen`: the game's [width, height] in pixels
//   tilepaint_frames_run()           frames run so far
//   tilepaint_store_settled()        1 when no copy to the store runs or is due
//   tilepaint_frame_milliseconds(n)  draws n frames of the scene as it is; the mean length
void connectToPage(platform::Engine& engine, platform::FrameLoop& loop, platform::WebPage& page,
                   platform::BrowserBridge& bridge, platform::WebStore& store);
