/*
 * Turns the running colouring scene into JSON for automation. managerSnapshot reads the Manager by
 * itself, while colouringSnapshot first checks that the colouring scene is active and that a
 * GameUi exists, then builds one object from the GameUi's fields and passes it to four helpers
 * that add keys of their own. The state comes from the GameUi and the components on its object,
 * from components on the main camera, and from static references such as CameraControl::cam. Where
 * the code tests for a part and finds it absent, it writes null under the usual key, so the shape
 * of the snapshot stays steady for its reader.
 */
#include "scenes/colouring_snapshot.hpp"

#include "colouring/game_ui.hpp"
#include "colouring/manager.hpp"
#include "colouring/tile.hpp"
#include "platform/core/engine.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/ui/ui_text.hpp"
#include "scenes/colouring_progress.hpp"
#include "scenes/colouring_scene.hpp"
#include "share/picture_replay.hpp"
#include "share/share_screenshot.hpp"
#include "view/camera_control.hpp"
#include "view/hint.hpp"
#include "view/picture_finish.hpp"
#include "view/pinch_zoom.hpp"

namespace {

// Four bare numbers make the JSON array [r, g, b, a]; nlohmann::json turns a braced list into an
// object only if every element is a pair that starts with a string.
nlohmann::json rgba(platform::Color c) {
    return {c.r, c.g, c.b, c.a};
}
nlohmann::json xyz(platform::Vec3 v) {
    return {v.x, v.y, v.z};
}

// Active in the hierarchy; false for an object that is gone.
bool shown(const platform::ObjectRef& object) {
    // The reference is tested first because activeInHierarchy() is called through it.
    return object && object->activeInHierarchy();
}

// The entries keep the order of ui.colorButtons, so index 0 describes colour number 1. The
// references must be live, since getComponent is called through them before shown() tests them.
nlohmann::json colourButtons(const platform::Engine& engine, const GameUi& ui) {
    nlohmann::json buttons = nlohmann::json::array();
    for (const platform::ObjectRef& button : ui.colorButtons) {
        const platform::Ref<platform::LayoutRect> layout =
            button->getComponent<platform::LayoutRect>();
        const auto rect = platform::screenRectOf(engine, button);
        // The tick is child 1 of a button, after its number. Its own switch is read with
        // activeSelf(), so "mark" can be true while the button itself is hidden.
        buttons.push_back(
            {{"active", shown(button)},
             {"mark", button->childCount() > 1 && button->child(1)->activeSelf()},
             {"size", layout ? nlohmann::json{layout->size.x, layout->size.y} : nullptr},
             {"rect",
              rect ? nlohmann::json{rect->x, rect->y, rect->width, rect->height} : nullptr}});
    }
    return buttons;
}

nlohmann::json tileStates(const GameUi& ui) {
    nlohmann::json tiles = nlohmann::json::array();
    for (const platform::Ref<Tile>& ref : ui.tiles) {
        const Tile* tile = ref.get();
        // Empty references are skipped, so a position in this array may differ from the position
        // in ui.tiles; match tiles by x and y instead.
        if (tile == nullptr) {
            continue;
        }
        // text() is called only when the tile has a label; without one "label" is null, which
        // differs from an empty string.
        tiles.push_back({{"x", tile->x},
                         {"y", tile->y},
                         {"colorNumber", tile->colorNumber},
                         {"isColored", tile->isColored},
                         {"tint", rgba(tile->rend().color)},
                         {"label", tile->label ? nlohmann::json(tile->text().text) : nullptr},
                         {"border", shown(tile->Bodr)},
                         {"scale", xyz(tile->sceneObject().localScale())}});
    }
    return tiles;
}

// The capture under way, the last file written and the share panel with its picture's size.
nlohmann::json shareState(const GameUi& ui) {
    // buildSharing puts this component on the GameUi's own object. Without it the whole "share"
    // value is null.
    const ShareScreenShot* share = ui.sceneObject().getComponent<ShareScreenShot>().get();
    if (share == nullptr) {
        return nullptr;
    }
    // Stays null unless both the picture object and its LayoutRect exist. A size of [0, 0] means
    // something else: the element is built with that size.
    nlohmann::json pictureSize = nullptr;
    if (ui.screenShot) {
        if (auto layout = ui.screenShot->getComponent<platform::LayoutRect>()) {
            pictureSize = {layout->size.x, layout->size.y};
        }
    }
    nlohmann::json notice = nullptr;
    // A hidden notice gives null even if its label still holds text, because the switch is tested
    // before the text is read.
    if (share->notice && share->notice->activeSelf()) {
        notice = share->notice->component<platform::UiText>().text;
    }
    return {{"isProcessing", share->processing()},
            {"destination", share->lastDestination()},
            {"panel", shown(ui.screenShotPanel)},
            {"pictureSize", pictureSize},
            {"notice", notice}};
}

// The control panel's bar (widths in layout units) and the colour buttons' rings (fractions).
void addProgressState(const GameUi& ui, nlohmann::json& state) {
    const ColouringProgress* view = ui.sceneObject().getComponent<ColouringProgress>().get();
    // Both keys get their empty values first, so the early return leaves null and [] behind rather
    // than missing keys.
    state["progressBar"] = nullptr;
    state["colorRings"] = nlohmann::json::array();
    if (view == nullptr) {
        return;
    }
    if (const ProgressBar::ProgressBarBehaviour* bar = view->bar.get()) {
        // The bar's children are Fill at 0 and Text at 1, in the order buildProgressBar makes
        // them. A change to that order has to be made here too.
        const platform::UiText* text =
            bar->sceneObject().child(1)->getComponent<platform::UiText>().get();
        const auto target = bar->target();
        state["progressBar"] = {{"TransitoryValue", bar->TransitoryValue()},
                                {"target", target ? nlohmann::json(*target) : nullptr},
                                {"text", text ? nlohmann::json(text->text) : nullptr}};
    }
    // rings and remaining are parallel lists that addColourRing fills button by button. The bounds
    // test allows for a shorter remaining, and an empty reference gives null in its own fields
    // while the entry keeps its index.
    for (std::size_t i = 0; i < view->rings.size(); ++i) {
        const ProgressBar::ProgressRadialBehaviour* ring = view->rings[i].get();
        const platform::UiText* remaining =
            i < view->remaining.size() ? view->remaining[i].get() : nullptr;
        state["colorRings"].push_back(
            {{"TransitoryValue", ring ? nlohmann::json(ring->TransitoryValue()) : nullptr},
             {"target", ring ? nlohmann::json(ring->target()) : nullptr},
             {"remaining", remaining ? nlohmann::json(remaining->text) : nullptr}});
    }
}

// The replay of the finished picture: whether its controls show and whether it plays.
void addReplayState(const GameUi& ui, nlohmann::json& state) {
    const PictureReplay* replay = ui.sceneObject().getComponent<PictureReplay>().get();
    state["replay"] = replay == nullptr ? nlohmann::json(nullptr)
                                        : nlohmann::json{{"available", replay->available()},
                                                         {"playing", replay->playing()}};
}

// The tile the last hint chose, [x, y], or null before the first hint.
void addHintState(nlohmann::json& state) {
    // Hint is looked up on the main camera's object. No camera, no Hint and no hint given yet all
    // read as {"tile": null}.
    const platform::Ref<platform::Camera> camera = platform::Camera::main();
    const Hint* hint = camera ? camera->sceneObject().getComponent<Hint>().get() : nullptr;
    const auto tile = hint ? hint->lastTile() : std::nullopt;
    state["hint"] = {{"tile", tile ? nlohmann::json{tile->x, tile->y} : nlohmann::json(nullptr)}};
}

// The finish of the picture and its "Next picture" control.
void addFinishState(nlohmann::json& state) {
    const platform::Ref<platform::Camera> camera = platform::Camera::main();
    const PictureFinish* finish =
        camera ? camera->sceneObject().getComponent<PictureFinish>().get() : nullptr;
    if (finish == nullptr) {
        state["finish"] = nullptr;
        state["nextPicture"] = nullptr;
        return;
    }
    // With no next picture only "picture" is null; "nextPicture" is still an object whose "shown"
    // can be read.
    const std::optional<int> next = finish->nextPicture();
    state["finish"] = stageName(finish->stage());
    state["nextPicture"] = {{"shown", shown(finish->nextControl)},
                            {"picture", next ? nlohmann::json(*next) : nlohmann::json(nullptr)}};
}

}  // namespace

// No scene index is tested here, so the record is reported in whichever scene is active while
// Manager::o refers to a Manager.
nlohmann::json managerSnapshot(const platform::Engine&) {
    const Manager* manager = Manager::o.get();
    if (manager == nullptr) {
        return nullptr;
    }
    // The double braces matter: a list holding one pair becomes {"levelNo": n}, while single
    // braces would give the array ["levelNo", n].
    return {{"levelNo", manager->picture().levelNo}};
}

nlohmann::json colouringSnapshot(const platform::Engine& engine) {
    const GameUi* ui = GameUi::o.get();
    if (engine.activeSceneIndex() != kColouringSceneIndex || ui == nullptr) {
        return nullptr;
    }
    // Starts as an explicit array so that an empty palette gives [] and not null.
    nlohmann::json colors = nlohmann::json::array();
    for (const platform::Color& colour : ui->colors) {
        colors.push_back(rgba(colour));
    }
    nlohmann::json picture = nullptr;
    if (ui->image) {
        picture = {{"position", xyz(ui->image->position())},
                   {"scale", xyz(ui->image->localScale())}};
    }
    // The zoom is found on the main camera and the pan through its static reference. They are
    // tested separately, so one can report while the other is null.
    const PinchZoom* zoom = nullptr;
    if (const platform::Ref<platform::Camera> camera = platform::Camera::main()) {
        zoom = camera->sceneObject().getComponent<PinchZoom>().get();
    }
    const CameraControl* pan = CameraControl::cam.get();
    // Every element must stay a pair that starts with a string, or the whole list would turn into
    // an array. "panels" nests an object by the same rule.
    nlohmann::json state = {
        {"selectedColor", ui->selectedColor},
        {"coloringType", ui->coloringType == ColoringType::swipe ? "swipe" : "click"},
        {"numOfColorsCompletelyFilled", ui->numOfColorsCompletelyFilled},
        {"colors", colors},
        {"totalTilesOfEachColor", ui->totalTilesOfEachColor},
        {"tilesFilledOfEachColor", ui->tilesFilledOfEachColor},
        {"colorButtons", colourButtons(engine, *ui)},
        {"tiles", tileStates(*ui)},
        {"linedTiles", shown(ui->linedTiles)},
        {"tilesParent", shown(ui->tilesParent)},
        {"numberParent", shown(ui->numberParent)},
        {"image", shown(ui->image)},
        {"picture", picture},
        {"fadeAlpha", ui->FadingAnimation ? nlohmann::json(ui->FadingAnimation->color.a) : nullptr},
        {"showNumber", zoom ? nlohmann::json(zoom->showsNumbers()) : nullptr},
        {"fadingColor", zoom ? rgba(zoom->fade()) : nullptr},
        {"cameraTarget", pan ? xyz(pan->target) : nullptr},
        {"cameraVelocity", pan ? xyz(pan->velocity()) : nullptr},
        {"resetConfirm", shown(ui->resetPrompt)},
        {"panels",
         {{"gamePlayPanel", shown(ui->gamePlayPanel)},
          {"screenShotPanel", shown(ui->screenShotPanel)},
          {"rateUsPanel", shown(ui->rateUsPanel)},
          {"loading", shown(ui->loading)},
          {"instruction", shown(ui->instruction)}}},
        {"share", shareState(*ui)},
    };
    // These calls need state to be the finished object above, as they write into it by key. Their
    // keys do not overlap, so none overwrites another's.
    addProgressState(*ui, state);
    addReplayState(*ui, state);
    addHintState(state);
    addFinishState(state);
    return state;
}
