#include "catalogue/thumbnail_keeper.hpp"

#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_tree.hpp"

namespace {

// The view's screen rectangle grown by `views` of its heights above and below.
platform::Rect around(const platform::Rect& view, float views) {
    return {view.x, view.y - views * view.height, view.width, (1 + 2 * views) * view.height};
}

bool meets(const platform::Rect& a, const platform::Rect& b) {
    return a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace

void ThumbnailKeeper::keep(int c, const platform::SceneObject& content,
                           std::vector<HeldSprite>& grey, bool shown) {
    const platform::Rect view = platform::screenRectFromTransform(*content.parent());
    const Seen now{true, shown, content.position().y, view, content.childCount()};
    Seen& seen = seen_.at(static_cast<std::size_t>(c - 1));
    // Every button within a view's height had its texture when last looked at; until the
    // content has moved a quarter of that, every button in view still has.
    const bool movedLittle = std::abs(now.contentY - seen.contentY) < view.height / 4;
    if (now.known == seen.known && now.shown == seen.shown && now.view == seen.view &&
        now.buttons == seen.buttons && movedLittle) {
        return;
    }
    seen = now;
    const platform::Rect near = around(view, 1);
    const platform::Rect far = around(view, 2);
    for (std::size_t n = 0; n < content.childCount() && n < grey.size(); ++n) {
        const platform::SceneObject& button = *content.child(n);
        platform::UiImage& image = button.child(0)->component<platform::UiImage>();
        const platform::Rect place = platform::screenRectFromTransform(button);
        if (shown && meets(place, near)) {
            if (!image.sprite) {
                image.sprite = grey[n].show();
            }
        } else if (!shown || !meets(place, far)) {
            grey[n].hide();
            image.sprite = nullptr;
        }
    }
}

void ThumbnailKeeper::forget(int c) {
    seen_.at(static_cast<std::size_t>(c - 1)) = {};
}
