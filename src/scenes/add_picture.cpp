/*
 * Runs the file chooser behind a button: Open() asks the question, and update() polls for the
 * answers, offers each path to the detail picker and shows the notice once if the chooser fails.
 */
#include "scenes/add_picture.hpp"

#include "platform/core/engine.hpp"
#include "platform/services/file_chooser.hpp"
#include "scenes/detail_picker.hpp"
#include "store/translation.hpp"

namespace {

// How often an open chooser is looked at: the window sleeps until something is due.
constexpr double kPollSeconds = 0.1;

}  // namespace

void AddPicture::Open() {
    platform::Engine& engine = sceneObject().engine();
    if (!chooser_) {
        chooser_ = platform::makeFileChooser(engine.log());
    }
    told_ = false;
    // A refused open while an earlier question is still being asked is no failure, so no notice.
    if (!chooser_->open(tr("Choose an image to colour")) && !chooser_->asking()) {
        told_ = true;
        notice->setActive(true);
    }
}

void AddPicture::update() {
    if (!chooser_) {
        return;
    }
    platform::Engine& engine = sceneObject().engine();
    for (const std::string& path : chooser_->poll()) {
        if (const platform::Ref<DetailPicker> picker = keptDetailPicker()) {
            picker->offer(path);
        }
    }
    if (chooser_->failed() && !told_) {
        told_ = true;
        notice->setActive(true);
    }
    // Without this wake the window could sleep on while an answer waits.
    if (chooser_->asking()) {
        engine.wakeAt(engine.time() + kPollSeconds);
    }
}
