/*
 * Draws the panel and acts on its input in the same pass: a title band, then a boxed column whose
 * buttons call the engine's vibration service as soon as they report a press. _duration carries
 * the slider's position from one pass to the next.
 */
#include "widgets/vibration_test.hpp"

#include <string>

#include "platform/core/engine.hpp"
#include "platform/gui/gui.hpp"
#include "platform/services/services.hpp"
#include "store/translation.hpp"

namespace gui = platform::gui;

void VibrationTest::onGui() {
    const platform::Engine& engine = sceneObject().engine();
    platform::Vibration& vibration = engine.services().vibration();
    const auto width = static_cast<float>(engine.screenWidth());
    const auto height = static_cast<float>(engine.screenHeight());

    // The label style is shared: these changes stay for every label drawn afterwards.
    gui::Style& label = gui::skin().label;
    label.fontSize = 45;
    label.bold = true;
    label.alignment = gui::Anchor::MiddleCenter;
    label.textColor = kTitleInk;
    label.background = kTitleBand;
    gui::label({0, 0, width, 0.2f * height}, tr("Android Vibration Plugin"));
    label.fontSize = 40;
    label.alignment = gui::Anchor::LowerCenter;
    // Zero alpha takes the title's band away from the labels that follow.
    label.background = {0, 0, 0, 0};

    // Starts where the title band ends and leaves equal side margins: on a 1000 x 2000 screen, x
    // 50 to 950 and y 400 to 1600.
    gui::beginArea({0.05f * width, 0.2f * height, 0.9f * width, 0.6f * height}, gui::skin().box);
    gui::beginVertical();
    gui::space(25);
    gui::label(vibration.hasVibrator() ? tr("Has Vibrator: True") : tr("Has Vibrator: False"));
    gui::flexibleSpace();
    // Updated before the button below reads it, so its text and the vibration agree; the cast
    // drops fractions of a millisecond.
    _duration = static_cast<int>(gui::horizontalSlider(static_cast<float>(_duration), 100, 5000));
    if (gui::button(tr("Vibrate %s milliseconds", std::to_string(_duration)))) {
        vibration.vibrate(_duration);
    }
    gui::space(25);
    if (gui::button(tr("Vibrate with pattern (no loop)"))) {
        vibration.vibrate(Pattern, 0, 0);
    }
    gui::space(25);
    if (gui::button(tr("Vibrate with pattern (3 times)"))) {
        // The count leaves out the first run: 2 for three runs, as 0 above for one.
        vibration.vibrate(Pattern, 0, 2);
    }
    gui::space(25);
    if (gui::button(tr("Vibrate with pattern (loop)"))) {
        vibration.vibrate(Pattern, 0);
    }
    gui::flexibleSpace();
    if (gui::button(tr("Stop all vibrations"))) {
        vibration.cancel();
    }
    gui::endVertical();
    gui::endArea();
}
