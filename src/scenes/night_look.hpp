#pragma once

#include <nlohmann/json.hpp>

#include "colouring/tile_look.hpp"
#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace platform {
class Engine;
}

// The night look's colours: dark backgrounds and panels, light ink.
inline constexpr platform::Color kNightBackground{0.09f, 0.09f, 0.11f, 1};
inline constexpr platform::Color kNightPanel{0.15f, 0.15f, 0.18f, 1};
inline constexpr platform::Color kNightCard{0.20f, 0.20f, 0.24f, 1};
inline constexpr platform::Color kNightInk{0.93f, 0.93f, 0.95f, 1};
inline constexpr platform::Color kNightQuietInk{0.70f, 0.70f, 0.75f, 1};

// Whether the night look shows: chosen, or followed from the desktop, whose look the desktop
// portal tells (platform/services/desktop_appearance) as last heard. Until the portal answers,
// and where there is none, following the desktop shows the day look.
bool nightLookShows(const platform::Engine& engine);

// A count that moves whenever the look may have changed: the preferences or the desktop's look.
// The frame's first call asks the portal once the player follows the desktop, and hears what
// it has said since the last frame, without waiting.
int lookChanges(const platform::Engine& engine);

// {"night": true, "desktop": "dark"}: whether the night look shows and the desktop's look as
// the portal told it ("dark", "light", or "unknown" before an answer or without a portal).
nlohmann::json lookSnapshot(const platform::Engine& engine);

// One colour of an element that the night look changes: its image, its text or, on a camera,
// the background. It keeps the day colour it was built with and changes over whenever the
// preferences or the followed desktop's look change, so the kept menu follows the settings
// panel at once.
class NightLook : public platform::ComponentOf<NightLook> {
public:
    enum class Part { image, text, background };

    Part part = Part::image;
    platform::Color day;
    platform::Color night;

private:
    void start() override;
    void update() override;
    void apply();

    int appliedChange_ = -1;
};

// Gives the element's image, text or camera background the night colour in the night look and
// the colour it has now by day.
void nightImage(platform::ObjectRef target, platform::Color night);
void nightText(platform::ObjectRef target, platform::Color night);
void nightBackground(platform::ObjectRef camera, platform::Color night);

// The tile view's look that shows now: kNightTiles in the night look, else kDayTiles.
const TileLook& tileLookShown(const platform::Engine& engine);

// On the colouring scene's controller, beside its GameUi: repaints the tiles (showTileLook)
// whenever the look changes while a picture is open, as the desktop's may.
class NightTiles : public platform::ComponentOf<NightTiles> {
private:
    void start() override;
    void update() override;

    int appliedChange_ = -1;
};
