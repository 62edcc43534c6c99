#pragma once

class CreateUI;

namespace platform {
class Engine;
}

// Builds the menu's UI on the controller's object (a canvas) and hands its parts to the
// controller. The object's children, by index: 0 "Catalogue" (header with the rate and
// more-games controls, the four category buttons and the four scroll views of picture
// buttons), 1 "Loading" (the overlay a launch shows), 2 "SaveNotice". Paths for automation
// are listed in docs/automation.md.
void buildMenuUi(platform::Engine& engine, CreateUI& menu);
