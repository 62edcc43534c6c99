#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "catalogue/held_sprite.hpp"
#include "platform/core/rect.hpp"
#include "store/category.hpp"

namespace platform {
class SceneObject;
}

// Which picture buttons hold their thumbnail as a texture: those of the shown category within
// a view's height of its view, so a scroll never brings one into view without it. A button
// two view heights away or more, and every button of a hidden category, lets its texture go and
// its grey array entry keeps the pixels indexed. In between nothing changes, so a button at
// the edge is not made and dropped over and over. The buttons are looked at again only when
// the content moved a quarter of its view's height, or its view or its buttons changed.
class ThumbnailKeeper {
public:
    // Category c's content (a child of its view) with its picture buttons, and the category's
    // grey array.
    void keep(int c, const platform::SceneObject& content, std::vector<HeldSprite>& grey,
              bool shown);
    // Looks at category c's buttons again at the next keep, whatever it saw last: they were
    // made anew.
    void forget(int c);

private:
    struct Seen {
        bool known = false;
        bool shown = false;
        float contentY = 0;
        platform::Rect view{};
        std::size_t buttons = 0;
    };
    std::array<Seen, kMenuCategoryCount> seen_{};
};
