/*
 * Takes a screenshot in two stages: a press hides the control panel and starts a routine, which
 * waits for the end of the frame before reading the screen, filling the share panel and writing
 * the PNG. Only a successful write sets `destination`, the file a later share sends through the
 * Android bridge. `isProcessing` spans the routine from before its wait to success or failure and
 * keeps a second capture from starting. A failure after the wait puts the panels back and shows a
 * timed notice, which `update` hides.
 */
#include "share/share_screenshot.hpp"

#include <memory>

#include "colouring/game_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/screen_capture.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "share/notice_path.hpp"
#include "store/translation.hpp"

namespace {

namespace names = platform::android_names;

// Has no colon or slash, so the result can stand in a file name, and runs from year to second, so
// names sort by time. It resolves only to the second, which is why `lastStamp_` and
// `capturesInStamp_` exist.
constexpr const char* kFileNamePattern = "yyyy-MM-dd-HHmmss";
// Appended to the package id, this forms the authority by which Android finds the file provider,
// so it must match the one the app's manifest declares.
constexpr const char* kFileProviderSuffix = ".fileprovider";

}  // namespace

platform::Ref<ShareScreenShot> ShareScreenShot::instance;

// The first component to wake takes `instance`; later ones leave it alone as long as that
// reference still holds.
void ShareScreenShot::awake() {
    if (!instance) {
        instance = platform::Ref<ShareScreenShot>(object(), this);
    }
}

void ShareScreenShot::update() {
    if (notice && notice->activeSelf()) {
        if (sceneObject().engine().time() >= noticeHidesAt_) {
            notice->setActive(false);
        } else {
            // The wake-up is asked for again on each update while the notice shows, so a deadline
            // moved by a newer message is picked up here.
            sceneObject().engine().wakeAt(noticeHidesAt_);
        }
    }
}

// A new message replaces the one showing and restarts its time: with 3 seconds, one told at 10
// hides at 13, but another at 12 moves that to 15. Without a notice element the message is
// dropped.
void ShareScreenShot::tell(const std::string& message) {
    if (!notice) {
        return;
    }
    notice->component<platform::UiText>().text = message;
    notice->setActive(true);
    noticeHidesAt_ = sceneObject().engine().time() + noticeSeconds;
}

void ShareScreenShot::TakeScreenShot() {
    GameUi::o->gamePlayPanel->setActive(false);
    if (isProcessing) {
        return;
    }
    startRoutine(ShareScreenshot());
}

platform::Routine ShareScreenShot::ShareScreenshot() {
    const platform::Engine& engine = sceneObject().engine();
    const auto screenWidth = static_cast<float>(engine.screenWidth());
    const auto screenHeight = static_cast<float>(engine.screenHeight());
    width = screenWidth;
    // The lowest tenth is cut off: a 1080 x 2400 screen gives a 1080 x 2160 area starting at
    // height 240.
    height = screenHeight * 0.9f;
    offsetX = screenWidth * 0;
    offsetY = screenHeight * 0.1f;
    // Set before the routine first suspends, so a press during the wait finds it set and starts
    // nothing.
    isProcessing = true;
    // The first frame drawn without the control panel, so the capture does not show it.
    co_await platform::EndOfFrame{};
    try {
        finishCapture();
    } catch (const std::exception& error) {
        captureFailed(error);
    }
}

void ShareScreenShot::finishCapture() {
    // The casts drop any fraction: a screen 1334 high gives 1200.6, so the texture is 1200 pixels
    // high.
    const int pixelsWide = static_cast<int>(width);
    const int pixelsHigh = static_cast<int>(height);
    auto texture = std::make_shared<platform::Texture>(pixelsWide, pixelsHigh,
                                                       platform::TextureFormat::RGB24, true);
    platform::readDrawnScreen(*texture, {offsetX, offsetY, width, height}, 0, 0);
    texture->apply();

    GameUi& ui = *GameUi::o;
    ui.screenShotPanel->setActive(true);
    // The picture is shown at half its pixel size, 1080 x 2160 as 540 x 1080, which keeps its
    // proportions.
    ui.screenShot->component<platform::LayoutRect>().size = {
        static_cast<float>(texture->width()) / 2, static_cast<float>(texture->height()) / 2};
    // The panel is filled before the file is written, so a failed write has to clear this sprite
    // and close the panel again, as `captureFailed` does.
    ui.screenShot->component<platform::UiImage>().sprite = platform::Sprite::wholeOf(texture);

    const std::vector<std::uint8_t> png = texture->encodeToPng(platform::PngEffort::Fast);
    platform::Services& services = sceneObject().engine().services();
    const std::string stamp = services.system().localDateTime(kFileNamePattern);
    // The clock names files by the second: a later capture in the same second is numbered on
    // from 2, so it keeps the earlier one.
    const int number = stamp == lastStamp_ ? capturesInStamp_ + 1 : 1;
    // The first capture under a stamp has the bare name; the second ends in "-2", the third in
    // "-3".
    const std::string name = number == 1 ? stamp : stamp + "-" + std::to_string(number);
    const std::string path =
        platform::Files::join(services.files().dataFolder(), name + ".png").string();
    services.files().writeAllBytes(path, png);
    // Only a file that was written becomes the one to share, and takes its name.
    destination = path;
    // Updated only after the write, so a failed capture uses up no number and the next one in that
    // second can take the same name.
    lastStamp_ = stamp;
    capturesInStamp_ = number;
    isProcessing = false;
}

// A step after the wait failed: nothing is left half done, so the player can go on and try
// again.
void ShareScreenShot::captureFailed(const std::exception& error) {
    isProcessing = false;
    // Each object is tested before use, because the failure may have come from one of them being
    // absent, and the notice and report below must still be reached.
    if (GameUi* ui = GameUi::o.get()) {
        if (ui->screenShot) {
            if (auto image = ui->screenShot->getComponent<platform::UiImage>()) {
                image->sprite = nullptr;
            }
        }
        if (ui->screenShotPanel) {
            ui->screenShotPanel->setActive(false);
        }
        if (ui->gamePlayPanel) {
            ui->gamePlayPanel->setActive(true);
        }
    }
    tell(tr("The screenshot could not be saved"));
    sceneObject().engine().reportException(*this, "ShareScreenshot", error);
}

// Undoes the hiding done by `TakeScreenShot`; leaving the share panel by either of its controls
// comes through here.
void ShareScreenShot::showControlPanel() {
    GameUi::o->gamePlayPanel->setActive(true);
    GameUi::o->screenShotPanel->setActive(false);
}

void ShareScreenShot::clickOnBackButton() {
    showControlPanel();
}

void ShareScreenShot::ShareMethode() {
    // Comes before the checks below, so the player returns to the picture even when there is
    // nothing to share.
    showControlPanel();
    platform::Services& services = sceneObject().engine().services();
    // Nothing captured yet in this scene: there is nothing to share.
    if (services.system().isEditor() || destination.empty()) {
        return;
    }
    platform::AndroidBridge& android = services.android();
    platform::Log& log = services.log();
    const platform::JavaObject intent = android.createObject(names::kIntent, {});
    android.call(intent, "setAction", {android.getStatic(names::kIntent, "ACTION_SEND")});
    log.write("errorrrrrrrs");
    log.write(destination);
    // Other apps may read the picture only through the game's file provider, with the read
    // permission the intent grants them; a file:// address would end the game on Android 7 on.
    const platform::JavaValue activity = android.getStatic(names::kPlayer, names::kCurrentActivity);
    const platform::JavaObject file = android.createObject(names::kFile, {destination});
    // Turns the file path into a content URI, which the receiving app can open under the read
    // grant added below.
    const platform::JavaValue uri = android.callStatic(
        names::kFileProvider, "getUriForFile",
        {activity, std::string(TILEPAINT_PACKAGE_ID) + kFileProviderSuffix, file});
    android.call(intent, "putExtra", {android.getStatic(names::kIntent, "EXTRA_STREAM"), uri});
    android.call(intent, "putExtra",
                 {android.getStatic(names::kIntent, "EXTRA_TEXT"), "  " + AndroidUrl});
    android.call(intent, "putExtra", {android.getStatic(names::kIntent, "EXTRA_SUBJECT"), subject});
    android.call(intent, "addFlags",
                 {android.getStatic(names::kIntent, names::kGrantReadUriPermission)});
    // The MIME type lets Android offer the apps that accept a PNG image.
    android.call(intent, "setType", {std::string("image/png")});
    // `activity` is a variant: `getUriForFile` takes it as it is, but the call target must be the
    // object inside, and `std::get` throws if it holds anything else.
    android.call(std::get<platform::JavaObject>(activity), "startActivity", {intent});
    log.write("reached");
    // Asked only after `startActivity`, since the copy to report is made by the desktop bridge
    // while it handles the share.
    if (const platform::DesktopShare* desktop = services.desktopShare();
        desktop && desktop->lastCopy()) {
        tell(noticeForFile(desktop, *desktop->lastCopy(), trLater("Saved to %s"),
                           trLater("Shared or downloaded as %s")));
    }
}
