#include "scenes/night_look.hpp"

#include <memory>

#include "colouring/game_ui.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/desktop_appearance.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "preferences/preferences.hpp"

namespace {

platform::Color& paintedColour(platform::SceneObject& object, NightLook::Part part) {
    switch (part) {
        case NightLook::Part::text:
            return object.component<platform::UiText>().color;
        case NightLook::Part::background:
            return object.component<platform::Camera>().backgroundColor;
        case NightLook::Part::image:
            break;
    }
    return object.component<platform::UiImage>().color;
}

void addNightLook(platform::ObjectRef target, NightLook::Part part, platform::Color night) {
    const platform::Color day = paintedColour(*target, part);
    auto& look = target->addComponent<NightLook>();
    look.part = part;
    look.day = day;
    look.night = night;
}

// The engine's question to the desktop portal, made when the player first follows the desktop.
struct FollowedDesktop {
    std::unique_ptr<platform::DesktopAppearance> appearance;
    long long heardFrame = -1;
};

// The desktop's appearance as last heard; null while the player has never followed it.
const platform::DesktopAppearance* followedDesktop(const platform::Engine& engine) {
    return engine.layerState<FollowedDesktop>().appearance.get();
}

// Asks the desktop once the player follows it and hears its answers once a frame, at the
// frame's first look at them, so every element and the frame's snapshot agree.
void hearDesktop(const platform::Engine& engine) {
    FollowedDesktop& followed = engine.layerState<FollowedDesktop>();
    if (!followed.appearance) {
        if (preferencesOf(engine).get().theme != ThemeChoice::desktop) {
            return;
        }
        followed.appearance =
            std::make_unique<platform::DesktopAppearance>(engine.services().log());
    }
    if (followed.heardFrame != engine.frameCount()) {
        followed.heardFrame = engine.frameCount();
        followed.appearance->poll();
    }
}

platform::DesktopLook desktopLook(const platform::Engine& engine) {
    const platform::DesktopAppearance* desktop = followedDesktop(engine);
    return desktop != nullptr ? desktop->look() : platform::DesktopLook::unknown;
}

}  // namespace

bool nightLookShows(const platform::Engine& engine) {
    switch (preferencesOf(engine).get().theme) {
        case ThemeChoice::night:
            return true;
        case ThemeChoice::desktop:
            return desktopLook(engine) == platform::DesktopLook::dark;
        case ThemeChoice::light:
            break;
    }
    return false;
}

int lookChanges(const platform::Engine& engine) {
    hearDesktop(engine);
    // Once asked, the desktop's count stays in the sum, so the sum only ever grows.
    const platform::DesktopAppearance* desktop = followedDesktop(engine);
    return preferencesOf(engine).changes() + (desktop != nullptr ? desktop->changes() : 0);
}

nlohmann::json lookSnapshot(const platform::Engine& engine) {
    return {{"night", nightLookShows(engine)},
            {"desktop", platform::desktopLookName(desktopLook(engine))}};
}

void NightLook::start() {
    apply();
}

void NightLook::update() {
    if (lookChanges(sceneObject().engine()) != appliedChange_) {
        apply();
    }
}

void NightLook::apply() {
    platform::Engine& engine = sceneObject().engine();
    appliedChange_ = lookChanges(engine);
    platform::Color& painted = paintedColour(sceneObject(), part);
    const platform::Color wanted = nightLookShows(engine) ? night : day;
    if (painted != wanted) {
        painted = wanted;
        // A colour moves no change count: a window that draws only what changed is told.
        engine.requestFrame();
    }
}

void nightImage(platform::ObjectRef target, platform::Color night) {
    addNightLook(std::move(target), NightLook::Part::image, night);
}

void nightText(platform::ObjectRef target, platform::Color night) {
    addNightLook(std::move(target), NightLook::Part::text, night);
}

void nightBackground(platform::ObjectRef camera, platform::Color night) {
    addNightLook(std::move(camera), NightLook::Part::background, night);
}

const TileLook& tileLookShown(const platform::Engine& engine) {
    return nightLookShows(engine) ? kNightTiles : kDayTiles;
}

void NightTiles::start() {
    appliedChange_ = lookChanges(sceneObject().engine());
}

void NightTiles::update() {
    const platform::Engine& engine = sceneObject().engine();
    if (lookChanges(engine) == appliedChange_) {
        return;
    }
    appliedChange_ = lookChanges(engine);
    GameUi& ui = sceneObject().component<GameUi>();
    if (ui.tileLook != tileLookShown(engine)) {
        showTileLook(ui, tileLookShown(engine));
    }
}
