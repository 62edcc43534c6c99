/*
 * Turns plain numbers into laid-out UI objects. An element begins with a function that creates the
 * object and its LayoutRect; its background and click action are then added to that same object as
 * further components. Text and notices are put together from these steps, so a change to the
 * placing rule reaches them too. No state is kept here between calls, and the returned handle is
 * the caller's way to the element.
 */
#include "scenes/ui_parts.hpp"

#include "catalogue/notice_timer.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"

namespace ui_parts {

// Equal anchors make the size absolute. With the pivot at the same point, the element lines up
// with the parent's edge: at {0.5, 0} its bottom middle sits on the parent's bottom middle, and
// the offset moves it from there.
platform::ObjectRef pinned(platform::Engine& engine, const std::string& name,
                           platform::ObjectRef parent, platform::Vec2 at, platform::Vec2 size,
                           platform::Vec2 offset) {
    platform::ObjectRef made = engine.createObject(name, parent);
    auto& rect = made->addComponent<platform::LayoutRect>();
    rect.anchorMin = at;
    rect.anchorMax = at;
    rect.pivot = at;
    rect.size = size;
    rect.anchoredPosition = offset;
    return made;
}

platform::ObjectRef spanning(platform::Engine& engine, const std::string& name,
                             platform::ObjectRef parent, platform::Vec2 from, platform::Vec2 to,
                             platform::Vec2 inset, platform::Vec2 insetEnd) {
    platform::ObjectRef made = engine.createObject(name, parent);
    auto& rect = made->addComponent<platform::LayoutRect>();
    rect.anchorMin = from;
    rect.anchorMax = to;
    rect.pivot = {0.5f, 0.5f};
    // Anchors apart: size is added to the span, so the insets take away from it.
    rect.size = {-(inset.x + insetEnd.x), -(inset.y + insetEnd.y)};
    // Uneven insets shift the centre by half their difference: 20 at the left and 10 at the right
    // take 30 off the width and move the centre 5 to the right.
    rect.anchoredPosition = {(inset.x - insetEnd.x) / 2, (inset.y - insetEnd.y) / 2};
    return made;
}

void fill(platform::ObjectRef target, platform::Color colour, float cornerRadius) {
    auto& image = target->addComponent<platform::UiImage>();
    image.color = colour;
    // A radius of 0, the default, gives a plain rectangle.
    image.rounded = cornerRadius > 0;
    image.cornerRadius = cornerRadius;
}

platform::ObjectRef text(platform::Engine& engine, const std::string& name,
                         platform::ObjectRef parent, platform::Vec2 size, platform::Vec2 offset,
                         const std::string& words, float fontSize, platform::Color ink,
                         platform::UiFont font) {
    platform::ObjectRef made = pinned(engine, name, parent, {0.5f, 0.5f}, size, offset);
    auto& uiText = made->addComponent<platform::UiText>();
    uiText.text = words;
    uiText.fontSize = fontSize;
    uiText.color = ink;
    uiText.font = font;
    return made;
}

// Meant to be called once per element, since it adds the Button along with the listener.
void clickable(platform::ObjectRef target, std::function<void()> action) {
    target->addComponent<platform::Button>().onClick.addListener(std::move(action));
}

platform::ObjectRef timedNotice(platform::Engine& engine, const std::string& name,
                                platform::ObjectRef root, const std::string& words, float fontSize,
                                float raised) {
    constexpr platform::Color kNoticeFill{0.20f, 0.18f, 0.24f, 0.94f};
    platform::ObjectRef notice = pinned(engine, name, root, {0.5f, 0}, {480, 76}, {0, raised});
    // A radius of 38 is half the height of 76, which makes the ends full half circles.
    fill(notice, kNoticeFill, 38);
    text(engine, "Text", notice, {460, 60}, {}, words, fontSize, platform::Color::white(),
         platform::UiFont::Bold);
    notice->addComponent<NoticeTimer>();
    // Starts hidden; the caller shows it by setting it active.
    notice->setActive(false);
    return notice;
}

}  // namespace ui_parts
