/*
 * Adds replaying and exporting to the colouring screen. buildReplayControls puts a PictureReplay
 * on the controller's object and gives it the parts it works with: a sprite object for the
 * picture, a card with two buttons, a text for messages and, if there is one, the progress bar.
 * The buttons call straight into PictureReplay. The sprite object, card and notice all start
 * inactive.
 */
#include "scenes/replay_controls.hpp"

#include "colouring/game_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/event.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/colouring_progress.hpp"
#include "scenes/ui_parts.hpp"
#include "share/picture_replay.hpp"
#include "store/translation.hpp"

namespace {

using platform::Vec2;

constexpr platform::Color kAccent{0.20f, 0.52f, 0.95f, 1};
constexpr platform::Color kInk{0.13f, 0.13f, 0.16f, 1};
// Two controls side by side in the progress bar's width.
constexpr Vec2 kControlsSize{220, 44};
// Two of these in the card's width of 220 leave a gap of 12.
constexpr Vec2 kButtonSize{104, 44};
// Clear of the hint control at the panel's right, two lines for a long path.
constexpr Vec2 kNoticeSize{400, 56};
constexpr float kPanelMargin = 12;

// The anchor picks the side of the card: 0 pins the button to the left edge and 1 to the right.
void replayButton(platform::Engine& engine, const char* name, const char* label,
                  platform::ObjectRef parent, float anchorX, std::function<void()> action) {
    platform::ObjectRef button =
        ui_parts::pinned(engine, name, parent, {anchorX, 0.5f}, kButtonSize);
    ui_parts::fill(button, kAccent, kButtonSize.y / 2);
    ui_parts::clickable(button, std::move(action));
    ui_parts::text(engine, "Label", button, kButtonSize, {}, label, 20, platform::Color::white(),
                   platform::UiFont::Bold);
}

// Under the control panel, where the share's notice shows.
platform::Ref<platform::UiText> buildExportNotice(platform::Engine& engine,
                                                  platform::ObjectRef panel) {
    platform::ObjectRef notice =
        ui_parts::pinned(engine, "ReplayNotice", panel, {0.5f, 0}, kNoticeSize, {0, -kPanelMargin});
    // With its anchor on the panel's bottom edge and its pivot at its own top, the notice hangs
    // below the panel, from 12 to 68 beneath that edge.
    notice->component<platform::LayoutRect>().pivot = {0.5f, 1};
    ui_parts::fill(notice, kInk, 12);
    notice->component<platform::UiImage>().takesPointer = false;
    // The text sits on the same object as the fill, so activating that one object shows both.
    auto& text = notice->addComponent<platform::UiText>();
    text.fontSize = 15;
    text.color = platform::Color::white();
    notice->setActive(false);
    return notice->getComponent<platform::UiText>();
}

}  // namespace

// The game's panel has to be set before this call, since the card and the notice are pinned to it.
void buildReplayControls(platform::Engine& engine, GameUi& ui) {
    auto& replay = ui.sceneObject().addComponent<PictureReplay>();
    const platform::Ref<PictureReplay> ref(ui.object(), &replay);

    replay.stage = engine.createObject("ReplayPicture");
    replay.stage->addComponent<platform::SpriteRenderer>();
    replay.stage->setActive(false);

    platform::ObjectRef card =
        ui_parts::pinned(engine, "ReplayCard", ui.gamePlayPanel, {0.5f, 0.5f}, kControlsSize);
    replayButton(engine, "Replay", tr("Replay"), card, 0,
                 platform::bindMethod(ref, &PictureReplay::Replay));
    replayButton(engine, "Export", tr("Export"), card, 1,
                 platform::bindMethod(ref, &PictureReplay::Export));
    card->setActive(false);
    replay.card = card;
    replay.message = buildExportNotice(engine, ui.gamePlayPanel);
    // ColouringProgress has to be on the controller's object by now for the bar to be found.
    // Without it the bar keeps its initial value and the other controls are still built.
    if (const ColouringProgress* progress =
            ui.sceneObject().getComponent<ColouringProgress>().get()) {
        replay.bar = progress->bar;
    }
}
