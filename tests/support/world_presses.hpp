#pragma once

#include "platform/core/component.hpp"

// Counts the presses that reach a world hit area on its object.
class WorldPresses : public platform::ComponentOf<WorldPresses> {
public:
    int presses = 0;

private:
    void onPressBegin() override { ++presses; }
};
