/*
 * Chooses tick, percentage or nothing from a picture's progress and sets both marks on each call,
 * so one left on by an earlier call goes off.
 */
#include "catalogue/progress_mark.hpp"

#include <string>

#include "platform/core/scene_object.hpp"
#include "platform/ui/ui_text.hpp"

void ProgressMark::show(const PictureProgress& progress) {
    // Finished is tested first, so it wins over started.
    shown_ = progress.finished() ? Shown::Tick : progress.started() ? Shown::Percent : Shown::None;
    platform::SceneObject& mark = sceneObject();
    platform::SceneObject& percent = *mark.child(0);
    percent.setActive(shown_ == Shown::Percent);
    mark.child(1)->setActive(shown_ == Shown::Tick);
    if (shown_ == Shown::Percent) {
        percent.child(0)->component<platform::UiText>().text =
            std::to_string(progress.percent()) + " %";
    }
}
