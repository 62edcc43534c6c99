#pragma once

namespace platform {
class Engine;
}

// A small scene that shows what the engine draws, until the game's own scenes exist: a camera
// over a few numbered tiles, a title, a progress ring and a button "Canvas/DemoButton" that
// colours the next grey tile, counts on its label and logs "demo: coloured tile N".
void setUpDemoScene(platform::Engine& engine);
