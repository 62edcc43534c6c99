#include "scenes/colouring_progress.hpp"

#include <numeric>
#include <string>

#include "colouring/game_ui.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/event.hpp"

namespace {

// The whole percent reached, rounded down and counted in integers: the bar and a ring are full
// only once every tile is coloured, and the last tile is what moves them there (rounded, 199 of
// 200 already read 100 and the last tile changed nothing, so the bar never arrived and "Done!"
// never showed, and a ring stopped at 99.5 % of its circle).
int wholePercentOf(int part, int whole) {
    return whole > 0 ? static_cast<int>(static_cast<long long>(part) * 100 / whole) : 0;
}

}  // namespace

void ColouringProgress::start() {
    bar->OnCompleteMethods.addListener(platform::bindMethod(
        platform::Ref<ColouringProgress>(object(), this), &ColouringProgress::ShowDone));
}

void ColouringProgress::ShowDone() {
    doneBadge->setActive(true);
    badgeHidesAt_ = sceneObject().engine().time() + badgeSeconds;
}

void ColouringProgress::update() {
    if (doneBadge && doneBadge->activeSelf()) {
        if (sceneObject().engine().time() >= badgeHidesAt_) {
            doneBadge->setActive(false);
        } else {
            sceneObject().engine().wakeAt(badgeHidesAt_);
        }
    }
    if (!GameUi::o) {
        return;
    }
    followPicture();
    followColours();
}

void ColouringProgress::followPicture() {
    // Hidden with the control panel (during a capture), the bar has nothing to follow.
    if (!bar || !bar->isActiveAndEnabled() || !bar->target()) {
        return;
    }
    const GameUi& ui = *GameUi::o;
    const int all =
        std::accumulate(ui.totalTilesOfEachColor.begin(), ui.totalTilesOfEachColor.end(), 0);
    const int coloured =
        std::accumulate(ui.tilesFilledOfEachColor.begin(), ui.tilesFilledOfEachColor.end(), 0);
    const auto percent = static_cast<float>(wholePercentOf(coloured, all));
    if (bar->Value() != percent) {
        bar->SetFillerSizeAsPercentage(percent);
    }
}

void ColouringProgress::followColours() {
    const GameUi& ui = *GameUi::o;
    const std::size_t colours = std::min(ui.totalTilesOfEachColor.size(), rings.size());
    for (std::size_t i = 0; i < colours; ++i) {
        ProgressBar::ProgressRadialBehaviour* ring = rings[i].get();
        if (ring == nullptr || !ring->isActiveAndEnabled()) {
            continue;
        }
        const int total = ui.totalTilesOfEachColor[i];
        const int filled = ui.tilesFilledOfEachColor[i];
        const auto percent = static_cast<float>(wholePercentOf(filled, total));
        if (ring->Value() != percent) {
            ring->SetFillerSizeAsPercentage(percent);
        }
        if (platform::UiText* count = i < remaining.size() ? remaining[i].get() : nullptr) {
            const std::string text = total > filled ? std::to_string(total - filled) : "";
            if (count->text != text) {
                count->text = text;
            }
        }
    }
}
