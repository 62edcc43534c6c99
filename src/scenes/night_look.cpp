#include "scenes/night_look.hpp"

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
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

}  // namespace

bool nightLookShows(const platform::Engine& engine) {
    return preferencesOf(engine).get().theme == ThemeChoice::night;
}

void NightLook::start() {
    apply();
}

void NightLook::update() {
    if (preferencesOf(sceneObject().engine()).changes() != appliedChange_) {
        apply();
    }
}

void NightLook::apply() {
    const platform::Engine& engine = sceneObject().engine();
    appliedChange_ = preferencesOf(engine).changes();
    paintedColour(sceneObject(), part) = nightLookShows(engine) ? night : day;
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
