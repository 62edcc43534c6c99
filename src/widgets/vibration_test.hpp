#pragma once

#include <vector>

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"

// A panel for trying the device's vibrator, drawn with the immediate-mode GUI: whether there is
// one, a duration slider, a single vibration, the pattern once, three times or without end, and
// a stop.
class VibrationTest : public platform::ComponentOf<VibrationTest> {
public:
    // The title's ink and the band behind it: over whatever the scene shows there, light or
    // dark, the title reads at well over 4.5 : 1.
    static constexpr platform::Color kTitleInk = platform::Color::white();
    static constexpr platform::Color kTitleBand{0.10f, 0.10f, 0.12f, 0.92f};

    // Milliseconds, handed to the vibrator as they are.
    std::vector<long long> Pattern{200, 100, 300, 200, 200};

    int duration() const { return _duration; }

private:
    void onGui() override;

    int _duration = 1000;
};
