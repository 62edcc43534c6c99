#pragma once

#include <functional>

#include "platform/core/component.hpp"

// Calls its action once a press on its object's button has been held for `seconds` without a
// drag; the release that ends that press is then no click.
class LongPress : public platform::ComponentOf<LongPress> {
public:
    float seconds = 0.6f;
    std::function<void()> action;

private:
    void update() override;

    double heldSince_ = -1;  // game time the press began, -1 while none is held
    bool fired_ = false;
};
