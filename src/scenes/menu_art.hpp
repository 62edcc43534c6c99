#pragma once

#include <vector>

#include "platform/image/sprite.hpp"

// The pictures of the menu's five category buttons, drawn in code: for each category a
// rounded tile in its own colour, filled while the category is shown and pale with a
// coloured rim while it is not. Entry 2b is button b's current look, 2b + 1 its other one. Drawn
// once a run and kept: the night tabs look at them every frame.
const std::vector<platform::SpritePtr>& categoryButtonArt();

// The same at night: the current looks are the day's own, the others have a dark inside.
const std::vector<platform::SpritePtr>& nightCategoryButtonArt();
