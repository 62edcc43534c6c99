#include "scenes/replay_controls.hpp"

#include "colouring/game_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/ui/event.hpp"
#include "platform/ui/layout_rect.hpp"
#include "scenes/ui_parts.hpp"
#include "share/picture_replay.hpp"

namespace {

using platform::Vec2;

constexpr platform::Color kCard = platform::Color::white();
constexpr platform::Color kAccent{0.20f, 0.52f, 0.95f, 1};
constexpr platform::Color kQuietInk{0.40f, 0.40f, 0.45f, 1};
constexpr Vec2 kCardSize{320, 118};
constexpr Vec2 kButtonSize{140, 52};
// Below the control panel, clear of the "Done!" badge and the share's notice.
constexpr float kBelowPanel = 66;

void cardButton(platform::Engine& engine, const char* name, platform::ObjectRef card, float offsetX,
                std::function<void()> action) {
    platform::ObjectRef button =
        ui_parts::pinned(engine, name, card, {0.5f, 0}, kButtonSize, {offsetX, 12});
    ui_parts::fill(button, kAccent, 14);
    ui_parts::clickable(button, std::move(action));
    ui_parts::text(engine, "Label", button, kButtonSize, {}, name, 22, platform::Color::white(),
                   platform::UiFont::Bold);
}

}  // namespace

void buildReplayControls(platform::Engine& engine, GameUi& ui) {
    auto& replay = ui.sceneObject().addComponent<PictureReplay>();
    const platform::Ref<PictureReplay> ref(ui.object(), &replay);

    replay.stage = engine.createObject("ReplayPicture");
    replay.stage->addComponent<platform::SpriteRenderer>();
    replay.stage->setActive(false);

    platform::ObjectRef card = ui_parts::pinned(engine, "ReplayCard", ui.gamePlayPanel, {0.5f, 0},
                                                kCardSize, {0, -kBelowPanel});
    card->component<platform::LayoutRect>().pivot = {0.5f, 1};
    ui_parts::fill(card, kCard, 18);
    platform::ObjectRef line = ui_parts::text(engine, "Message", card, {kCardSize.x - 20, 40},
                                              {0, 32}, "Watch it come together", 14, kQuietInk);
    replay.message = line->getComponent<platform::UiText>();
    cardButton(engine, "Replay", card, -kButtonSize.x / 2 - 6,
               platform::bindMethod(ref, &PictureReplay::Replay));
    cardButton(engine, "Export", card, kButtonSize.x / 2 + 6,
               platform::bindMethod(ref, &PictureReplay::Export));
    card->setActive(false);
    replay.card = card;
}
