#pragma once

#include <vector>

#include "platform/core/component.hpp"

// A panel for trying the device's vibrator, drawn with the immediate-mode GUI: whether there is
// one, a duration slider, a single vibration, the pattern once, three times or without end, and
// a stop.
class VibrationTest : public platform::ComponentOf<VibrationTest> {
public:
    // Milliseconds, handed to the vibrator as they are.
    std::vector<long long> Pattern{200, 100, 300, 200, 200};

    int duration() const { return _duration; }

private:
    void onGui() override;

    int _duration = 1000;
};
