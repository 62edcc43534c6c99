#pragma once

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace platform {
class Engine;
}

// The menu's settings panel: auto-advance on or off and the theme (light, night, or the
// desktop's). Every change is kept in the preferences file at once.
class SettingsPanel : public platform::ComponentOf<SettingsPanel> {
public:
    platform::ObjectRef autoAdvanceLabel;  // the words on the auto-advance control
    platform::ObjectRef themeLabel;        // the words on the theme control

    void ToggleAutoAdvance();
    // Light, then night, then the desktop's, then light again.
    void NextTheme();

private:
    void update() override;
};

// The panel, hidden, over the menu's root.
platform::ObjectRef buildSettingsPanel(platform::Engine& engine, platform::ObjectRef root);
