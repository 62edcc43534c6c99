#pragma once

#include "platform/core/component.hpp"

// Hides its object a few seconds after it was shown: a notice that needs no answer.
class NoticeTimer : public platform::ComponentOf<NoticeTimer> {
public:
    float seconds = 4;

private:
    void onEnable() override;
    void update() override;

    double shownAt_ = 0;
};
