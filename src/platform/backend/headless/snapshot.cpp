/*
 * Gathers what a run can be seen to do into JSON values that hold nothing of the engine's own.
 * engineSnapshot joins the plain counters and service data with the helpers for camera, buttons,
 * vibration and Android calls, while guiSnapshot and textSnapshot read what the renderer kept of
 * its drawing. Null stands for a source that is absent or keeps no record, and an empty list for
 * one that has nothing to show. The functions only read, so they need no order among themselves.
 */
#include "platform/backend/headless/snapshot.hpp"

#include <type_traits>
#include <variant>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/ui_system.hpp"

namespace platform {

namespace {

// Camera::main() is asked rather than an engine, so this takes no argument; without a main camera
// the whole entry is null, not an object with empty fields.
nlohmann::json cameraState() {
    Ref<Camera> camera = Camera::main();
    if (!camera) {
        return nullptr;
    }
    const Vec3 at = camera->sceneObject().position();
    return {{"x", at.x},
            {"y", at.y},
            {"z", at.z},
            {"orthographic", camera->orthographic},
            {"size", camera->orthographicSize},
            {"fov", camera->fieldOfView}};
}

// Inactive buttons stay in the list with their flag, and the rectangle is passed on unflipped,
// unlike those of the two renderer snapshots below.
nlohmann::json buttonStates(const Engine& engine) {
    nlohmann::json list = nlohmann::json::array();
    for (const ButtonState& button : listButtons(engine)) {
        list.push_back(
            {{"path", button.path},
             {"active", button.active},
             {"rect", {button.rect.x, button.rect.y, button.rect.width, button.rect.height}}});
    }
    return list;
}

// A Java object as {"class", "id"}, null as null, any other value as itself.
nlohmann::json javaValue(const JavaValue& value) {
    // The lambda is compiled once for each type the variant can hold, and std::visit needs one
    // result type from them all, hence the spelled-out return type. The compile-time branches keep
    // the last return away from types that JSON cannot convert by itself.
    return std::visit(
        [](const auto& plain) -> nlohmann::json {
            using T = std::decay_t<decltype(plain)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return nullptr;
            } else if constexpr (std::is_same_v<T, JavaObject>) {
                return {{"class", plain.className}, {"id", plain.id}};
            } else {
                return plain;
            }
        },
        value);
}

// The calls the Android bridge kept, or null for a bridge that keeps none.
nlohmann::json androidCalls(AndroidBridge& bridge) {
    const std::vector<AndroidCall>* calls = bridge.recordedCalls();
    if (calls == nullptr) {
        return nullptr;
    }
    // Indexed by the number of the call's kind, so the order and length here must follow that
    // enum.
    static constexpr const char* kKinds[] = {"createObject", "getStatic", "callStatic", "call"};
    // Made an array from the start, so a bridge that records but has seen no call gives [] and not
    // the null above.
    nlohmann::json list = nlohmann::json::array();
    for (const AndroidCall& call : *calls) {
        nlohmann::json args = nlohmann::json::array();
        for (const JavaValue& arg : call.args) {
            args.push_back(javaValue(arg));
        }
        list.push_back({{"kind", kKinds[static_cast<int>(call.kind)]},
                        {"class", call.className},
                        {"member", call.member},
                        {"args", args},
                        {"object", call.object ? javaValue(*call.object) : nullptr}});
    }
    return list;
}

// The vibration requests kept so far, or null for a vibrator that keeps none.
nlohmann::json vibrationCalls(const Vibration& vibration) {
    const std::vector<VibrationCall>* calls = vibration.recordedCalls();
    if (calls == nullptr) {
        return nullptr;
    }
    using Kind = VibrationCall::Kind;
    nlohmann::json list = nlohmann::json::array();
    for (const VibrationCall& call : *calls) {
        // Arguments are listed by position, so a pattern is one nested entry followed by its
        // repeat. There is no default: a new kind adds nothing to the list until it has a case
        // here.
        switch (call.kind) {
            case Kind::Duration:
                list.push_back({{"op", "vibrate"}, {"args", {call.milliseconds}}});
                break;
            case Kind::Pattern:
                list.push_back({{"op", "vibratePattern"}, {"args", {call.pattern, call.repeat}}});
                break;
            case Kind::PatternLoops:
                list.push_back({{"op", "vibratePatternLoops"},
                                {"args", {call.pattern, call.repeat, call.loops}}});
                break;
            case Kind::Cancel:
                // The empty array is spelled out so that `args` is an array for this kind too.
                list.push_back({{"op", "cancel"}, {"args", nlohmann::json::array()}});
                break;
        }
    }
    return list;
}

}  // namespace

// The renderer's y runs down from the top, so the lower edge is found by taking y and the height
// from the screen's. With a screen 960 high, an element at y 100 and 50 high is given y 810.
// screenHeight must be in the same pixels as the drawn rectangles.
nlohmann::json guiSnapshot(const FrameRenderer& renderer, int screenHeight) {
    nlohmann::json list = nlohmann::json::array();
    for (const gui::DrawnElement& element : renderer.guiElements()) {
        const gui::Rect& r = element.rect;
        list.push_back(
            {{"kind", element.kind},
             {"text", element.text},
             {"rect",
              {r.x, static_cast<float>(screenHeight) - r.y - r.height, r.width, r.height}}});
    }
    return list;
}

// Flips the box as guiSnapshot does, but from an SDL rectangle, whose size fields are w and h.
nlohmann::json textSnapshot(const FrameRenderer& renderer, int screenHeight) {
    nlohmann::json list = nlohmann::json::array();
    for (const DrawnText& text : renderer.uiTexts()) {
        const SDL_FRect& r = text.box;
        list.push_back({{"text", text.text},
                        {"rect", {r.x, static_cast<float>(screenHeight) - r.y - r.h, r.w, r.h}},
                        {"overflows", text.overflows}});
    }
    return list;
}

nlohmann::json engineSnapshot(const Engine& engine) {
    Services& services = engine.services();
    // Starts as an object so that a game without settings shows {} and not null.
    nlohmann::json settings = nlohmann::json::object();
    for (const auto& [key, value] : services.settings().all()) {
        settings[key] = value;
    }
    return {{"frame", engine.frameCount()},
            {"time", engine.time()},
            {"scene", engine.activeSceneIndex()},
            {"settings", settings},
            {"log", services.log().lines()},
            {"files", services.files().listDataFolder()},
            {"camera", cameraState()},
            {"buttons", buttonStates(engine)},
            {"vibration", vibrationCalls(services.vibration())},
            {"androidCalls", androidCalls(services.android())}};
}

}  // namespace platform
