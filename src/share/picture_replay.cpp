/*
 * Plays a finished picture's colouring back over the scene and writes the same sequence out as a
 * GIF. Replay prepares a start frame on the stage; each update then works out from the engine's
 * time which tiles are due and copies them from the finished picture, until finishReplay clears
 * the stage. The same update swaps the controls with the progress bar and hides the notice when
 * its time is up. Replay and Export both ask available() first, because what follows relies on a
 * category, a whole order and, for the stage, a live GameUi.
 */
#include "share/picture_replay.hpp"

#include "colouring/game_ui.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/resources.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/services/services.hpp"
#include "share/notice_path.hpp"
#include "share/replay_frames.hpp"
#include "share/replay_gif.hpp"
#include "store/open_picture.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"
#include "store/translation.hpp"
#include "view/way_back.hpp"

namespace {

// In front of the tiles, their borders and numbers, behind the camera's fade.
constexpr float kStageDepth = -0.5f;

}  // namespace

bool PictureReplay::available() const {
    const GameUi* ui = GameUi::o.get();
    const OpenPicture& open = openPictureOf(sceneObject().engine());
    // The check for an empty colour list matters: with no colours, 0 filled of 0 would count as
    // finished.
    return ui != nullptr && open.orderWhole() && !open.order().empty() && !ui->colors.empty() &&
           ui->numOfColorsCompletelyFilled == static_cast<int>(ui->colors.size()) &&
           open.category != nullptr;
}

std::optional<platform::Texture> PictureReplay::startImage() const {
    const platform::Engine& engine = sceneObject().engine();
    const OpenPicture& open = openPictureOf(engine);
    if (open.category == nullptr) {
        return std::nullopt;
    }
    const ProgressImage grey =
        greyStartImage(engine.resources(), *open.category, open.fileNumber());
    return replayStartImage(open.progressTexture(), *grey.texture, open.order());
}

void PictureReplay::Replay() {
    // A click during a replay is ignored and does not start it over.
    if (playing_ || !available()) {
        return;
    }
    std::optional<platform::Texture> start = startImage();
    if (!start) {
        return;
    }
    // The sprite and update share this texture: update paints into it, and the stage shows the
    // result after apply().
    frame_ = std::make_shared<platform::Texture>(*std::move(start));
    const GameUi& ui = *GameUi::o;
    const platform::Vec3 at = ui.image->position();
    // Taking the picture's own position and scale makes the stage cover it tile for tile; only the
    // depth differs.
    stage->setPosition({at.x, at.y, kStageDepth});
    stage->setLocalScale(ui.image->localScale());
    stage->component<platform::SpriteRenderer>().sprite = platform::Sprite::wholeOf(frame_);
    stage->setActive(true);
    // The camera and its WayBack are optional; without them the replay plays in the current view.
    if (const platform::Ref<platform::Camera> camera = platform::Camera::main()) {
        if (const platform::Ref<WayBack> wayBack = camera->sceneObject().getComponent<WayBack>()) {
            wayBack->ShowWholePicture();
        }
    }
    playing_ = true;
    // The start frame holds none of the order's tiles yet, so counting begins at 0.
    shown_ = 0;
    startedAt_ = sceneObject().engine().time();
}

// A missing bar counts as not arrived, so the controls stay hidden without one.
bool PictureReplay::barArrived() const {
    const ProgressBar::ProgressBarBehaviour* shown = bar.get();
    return shown != nullptr && shown->target() && shown->isPaused();
}

void PictureReplay::update() {
    // Worked out anew on each update, so a picture that is reset hides the controls and brings the
    // bar back.
    const bool controls = available() && barArrived();
    if (card) {
        card->setActive(controls);
    }
    if (bar) {
        // This hides the bar's object but leaves the component in place, so barArrived can still
        // read it at the next update.
        bar->sceneObject().setActive(!controls);
    }
    if (message && message->sceneObject().activeSelf()) {
        if (sceneObject().engine().time() >= noticeHidesAt_) {
            message->sceneObject().setActive(false);
        } else {
            // Asks for a wake-up at the hiding time, so the notice goes away even if nothing else
            // calls for a frame.
            sceneObject().engine().wakeAt(noticeHidesAt_);
        }
    }
    if (!playing_) {
        return;
    }
    sceneObject().engine().requestFrame();  // the picture fills in as time passes
    if (!available()) {
        // A reset under way: the picture is no longer the one being replayed.
        finishReplay();
        return;
    }
    const double elapsed = sceneObject().engine().time() - startedAt_;
    const OpenPicture& open = openPictureOf(sceneObject().engine());
    const std::vector<TileAt>& order = open.order();
    const std::size_t next = tilesShownAt(elapsed, seconds, order.size());
    // The texture is touched only when a new tile is due. With 200 tiles over 5 seconds, 40 are
    // due after 1 second, and the next update continues from there.
    if (next > shown_) {
        revealTiles(*frame_, open.progressTexture(), order, shown_, next);
        frame_->apply();
        shown_ = next;
    }
    // With the default times the tiles are all shown at 5 seconds and the stage closes at 5.5.
    if (elapsed >= seconds + holdSeconds) {
        finishReplay();
    }
}

// Lets go of the frame in both places, the sprite and frame_, so the next replay starts on a new
// texture.
void PictureReplay::finishReplay() {
    playing_ = false;
    stage->setActive(false);
    stage->component<platform::SpriteRenderer>().sprite = nullptr;
    frame_.reset();
}

void PictureReplay::Export() {
    if (!available()) {
        return;
    }
    platform::Engine& engine = sceneObject().engine();
    platform::Services& services = engine.services();
    const OpenPicture& open = openPictureOf(engine);
    const Category& category = *open.category;
    const int f = open.fileNumber();
    // The name depends on the picture alone, so repeated exports of one picture ask for the same
    // name.
    const std::string name =
        colouringOrderPath(services.files(), category, f).stem().string() + "-replay.gif";
    try {
        const ProgressImage grey = greyStartImage(engine.resources(), category, f);
        const platform::Texture& finished = open.progressTexture();
        // The GIF is encoded from the order and not from frame_, so an export does not disturb a
        // running replay. It is complete in memory before writing starts, so a failed encoding
        // leaves no file behind.
        const std::vector<std::uint8_t> gif =
            encodeReplayGif(*grey.texture, finished, open.order(),
                            replayGifScale(finished.width(), finished.height()));
        std::filesystem::path written;
        platform::DesktopShare* desktop = services.desktopShare();
        // A desktop share chooses the place and returns it; otherwise the file goes into the data
        // folder.
        if (desktop != nullptr) {
            written = desktop->keep(name, gif);
        } else {
            written = platform::Files::join(services.files().dataFolder(), name);
            services.files().writeAllBytes(written, gif);
        }
        // Set only after the file is written, so a failed export leaves the previous path
        // standing.
        lastExport_ = written;
        services.log().write("replay exported to " + written.string());
        tell(noticeForFile(desktop, written, trLater("Replay saved to %s"),
                           trLater("Replay shared or downloaded as %s")));
    } catch (const std::exception& error) {
        services.log().write(std::string("replay not exported: ") + error.what());
        tell(tr("The replay could not be saved."));
    }
}

// A second notice replaces the words of the first and starts the countdown again. Without a
// message object nothing is shown.
void PictureReplay::tell(const std::string& words) {
    if (message) {
        message->text = words;
        message->sceneObject().setActive(true);
        noticeHidesAt_ = sceneObject().engine().time() + noticeSeconds;
    }
}
