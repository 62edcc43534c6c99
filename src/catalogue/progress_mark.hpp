#pragma once

#include "platform/core/component.hpp"
#include "store/picture_progress.hpp"

// The mark on a picture button that tells how far the picture is coloured: nothing on a new
// picture, its percentage on a started one (child 0, whose child 0 is the text), a tick on a
// finished one (child 1). The scene builds the two marks; this shows one of them.
class ProgressMark : public platform::ComponentOf<ProgressMark> {
public:
    static constexpr bool kPerFrame = false;

    enum class Shown { None, Percent, Tick };

    void show(const PictureProgress& progress);
    Shown shown() const { return shown_; }

private:
    Shown shown_ = Shown::None;
};
