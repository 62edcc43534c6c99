#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/ui/ui_text.hpp"
#include "widgets/progress_bar_behaviour.hpp"
#include "widgets/progress_radial_behaviour.hpp"

// Keeps the colouring scene's progress widgets on the picture's counters: the control panel's
// bar shows the share of all tiles coloured, in whole percent rounded down (and a short "Done!"
// badge when it arrives at full, which only the last tile brings), each colour button's ring the
// share of its colour's tiles, rounded down the same way, with the count still to colour. A widget
// is given a new target only when its rounded percentage differs from the counters', so at rest
// nothing moves.
class ColouringProgress : public platform::ComponentOf<ColouringProgress> {
public:
    platform::Ref<ProgressBar::ProgressBarBehaviour> bar;
    platform::ObjectRef doneBadge;
    float badgeSeconds = 2;
    // Entry i belongs to colour number i + 1, as GameUi's colour buttons.
    std::vector<platform::Ref<ProgressBar::ProgressRadialBehaviour>> rings;
    std::vector<platform::Ref<platform::UiText>> remaining;

    // Shows the badge for badgeSeconds; the bar's completion handler.
    void ShowDone();

private:
    void start() override;
    void update() override;
    void followPicture();
    void followColours();

    double badgeHidesAt_ = 0;
};
