/*
 * Shows, hides and reports on one panel, which is found by its object's name and not held in a
 * variable. Showing and toggling create the object when the search finds none; asking whether it
 * shows does not.
 */
#include "scenes/vibration_panel.hpp"

#include "platform/core/engine.hpp"
#include "widgets/vibration_test.hpp"

namespace {

constexpr const char* kPanelObject = "VibrationTest";

// An empty reference comes back when there is no such object.
platform::Ref<VibrationTest> findPanel(const platform::Engine& engine) {
    const platform::ObjectRef found = engine.findByPath(kPanelObject);
    return found ? found->getComponent<VibrationTest>() : platform::Ref<VibrationTest>();
}

VibrationTest& panel(platform::Engine& engine) {
    if (platform::Ref<VibrationTest> existing = findPanel(engine)) {
        return *existing;
    }
    platform::ObjectRef made = engine.createObject(kPanelObject);
    // Keeping the object through scene loads lets findPanel meet it again in the next scene.
    engine.keepThroughLoads(made);
    return made->addComponent<VibrationTest>();
}

}  // namespace

void showVibrationTest(platform::Engine& engine) {
    panel(engine).setEnabled(true);
}

void toggleVibrationTest(platform::Engine& engine) {
    VibrationTest& shown = panel(engine);
    shown.setEnabled(!shown.enabled());
}

bool vibrationTestShown(const platform::Engine& engine) {
    const platform::Ref<VibrationTest> found = findPanel(engine);
    return found && found->enabled();
}
