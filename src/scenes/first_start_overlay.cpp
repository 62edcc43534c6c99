/*
 * Builds the loading overlay as a tree of plain shapes: a full-screen cover, on it a track disc
 * and a caption, on the track a radial fill, and on that a smaller disc with the text. Each part
 * gets a day colour and a night one. The progress widget sits on the fill's object and is wired
 * last, once the overlay and the text it refers to exist.
 */
#include "scenes/first_start_overlay.hpp"

#include "platform/core/engine.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "scenes/night_look.hpp"
#include "scenes/scene_sprites.hpp"
#include "store/translation.hpp"
#include "widgets/progress_radial_behaviour.hpp"

namespace {

constexpr float kRingSide = 120;
constexpr platform::Color kVeil{1, 1, 1, 1};
constexpr platform::Color kTrack{0.90f, 0.91f, 0.94f, 1};
constexpr platform::Color kFill{0.20f, 0.52f, 0.95f, 1};
constexpr platform::Color kInk{0.40f, 0.40f, 0.45f, 1};

platform::ObjectRef centred(platform::Engine& engine, const char* name, platform::ObjectRef parent,
                            platform::Vec2 size, platform::Vec2 offset = {}) {
    platform::ObjectRef made = engine.createObject(name, parent);
    auto& rect = made->addComponent<platform::LayoutRect>();
    rect.size = size;
    rect.anchoredPosition = offset;
    return made;
}

platform::UiImage& disc(platform::ObjectRef target, platform::Color colour) {
    auto& image = target->addComponent<platform::UiImage>();
    image.sprite = discSprite();
    image.color = colour;
    return image;
}

}  // namespace

platform::ObjectRef buildFirstStartOverlay(platform::Engine& engine, platform::ObjectRef canvas) {
    platform::ObjectRef overlay = engine.createObject("FirstStartOverlay", canvas);
    auto& cover = overlay->addComponent<platform::LayoutRect>();
    cover.anchorMin = {0, 0};
    cover.anchorMax = {1, 1};
    // With the anchors at opposite corners, size adds to the parent's own, so zero means an exact
    // cover.
    cover.size = {0, 0};
    overlay->addComponent<platform::UiImage>().color = kVeil;
    nightImage(overlay, kNightBackground);

    platform::ObjectRef track = centred(engine, "Track", overlay, {kRingSide, kRingSide}, {0, 40});
    disc(track, kTrack);
    nightImage(track, kNightCard);
    platform::ObjectRef ring = centred(engine, "Ring", track, {kRingSide, kRingSide});
    platform::UiImage& fill = disc(ring, kFill);
    fill.fillMethod = platform::FillMethod::Radial360;
    // Starts empty, so the track's colour shows all round until the widget moves the fill.
    fill.fillAmount = 0;
    // A hole in the middle turns the pie into a ring and carries the percentage.
    platform::ObjectRef hole = centred(engine, "Hole", ring, {kRingSide - 24, kRingSide - 24});
    // The side is 120 - 24 = 96, which leaves a band 12 units wide. The disc must match the cover
    // behind the ring, by day and at night, or it shows as a disc and not as a hole.
    disc(hole, kVeil);
    nightImage(hole, kNightBackground);
    auto& text = hole->addComponent<platform::UiText>();
    text.fontSize = 24;
    text.color = kInk;
    nightText(hole, kNightQuietInk);
    platform::ObjectRef caption = centred(engine, "Caption", overlay, {400, 50}, {0, -60});
    auto& words = caption->addComponent<platform::UiText>();
    words.text = tr("Loading pictures...");
    words.fontSize = 26;
    words.color = kInk;
    nightText(caption, kNightQuietInk);

    auto& widget = ring->addComponent<ProgressBar::ProgressRadialBehaviour>();
    // A rate per second: 1 / 0.5 = 2, so a whole turn takes half a second.
    widget.ProgressSpeed = 1 / kFirstStartSeconds;
    widget.TriggerOnComplete = true;
    widget.circlebar = overlay;
    widget.m_AttachedText = hole->getComponent<platform::UiText>();
    return overlay;
}
