/*
 * Checks how the theme preference reaches what is on screen. The tests build images, texts and a
 * camera on the fixture's engine, register night colours for them, store another theme and run a
 * frame, after which the components' own colours are read back. Others check that a change-over
 * makes a frame due, that the night inks contrast with their grounds, and that the settings panel
 * both relabels itself and saves. A stored theme is looked for in the colours only after a frame
 * has run.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "colouring/colour_button.hpp"
#include "platform/core/camera.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "preferences/preferences.hpp"
#include "scenes/night_look.hpp"
#include "scenes/settings_panel.hpp"
#include "support/engine_fixture.hpp"

namespace {

using platform::Color;

constexpr Color kDayFill{0.9f, 0.8f, 0.7f, 1};
constexpr Color kDayInk{0.1f, 0.2f, 0.3f, 1};

class NightLookTest : public EngineFixture {
protected:
    // Reads the stored preferences first and replaces only the theme, so that a test's other
    // choices survive the write.
    void choose(ThemeChoice theme) {
        Preferences preferences = preferencesOf(*engine).get();
        preferences.theme = theme;
        preferencesOf(*engine).set(preferences);
    }
};

TEST_F(NightLookTest, ElementsChangeOverWithThePreferenceAndKeepTheirDayColours) {
    platform::ObjectRef panel = engine->createObject("Panel");
    panel->addComponent<platform::UiImage>().color = kDayFill;
    // Only the night colour is passed in, so the day colour expected back later has to come from
    // the component, which therefore gets it first.
    nightImage(panel, kNightPanel);
    platform::ObjectRef words = engine->createObject("Words", panel);
    words->addComponent<platform::UiText>().color = kDayInk;
    nightText(words, kNightInk);
    platform::ObjectRef camera = engine->createObject("Camera");
    camera->addComponent<platform::Camera>().backgroundColor = kDayFill;
    nightBackground(camera, kNightBackground);
    // Looks the components up again on each call, so the same lambda serves before and after a
    // change.
    auto colours = [&] {
        return std::tuple{panel->component<platform::UiImage>().color,
                          words->component<platform::UiText>().color,
                          camera->component<platform::Camera>().backgroundColor};
    };

    frames(1);
    EXPECT_EQ(colours(), std::tuple(kDayFill, kDayInk, kDayFill));
    choose(ThemeChoice::night);
    frames(1);
    EXPECT_EQ(colours(), std::tuple(kNightPanel, kNightInk, kNightBackground));
    // SDL 2 cannot tell the desktop's look, so following it is the day look.
    choose(ThemeChoice::desktop);
    frames(1);
    EXPECT_EQ(colours(), std::tuple(kDayFill, kDayInk, kDayFill));

    // Hidden while the choice changes, it shows the new look in its first frame back.
    choose(ThemeChoice::night);
    panel->setActive(false);
    frames(1);
    choose(ThemeChoice::light);
    panel->setActive(true);
    frames(1);
    EXPECT_EQ(panel->component<platform::UiImage>().color, kDayFill);
}

// A window draws only frames that changed something, and a colour moves no change count: the
// change-over asks for its frame itself, or a card shown at night stays in its day colour.
TEST_F(NightLookTest, AChangeOverAsksForTheFrameThatShowsIt) {
    platform::ObjectRef panel = engine->createObject("Panel");
    panel->addComponent<platform::UiImage>().color = kDayFill;
    nightImage(panel, kNightPanel);
    frames(3);
    // A wake time later than the present means that no frame is due; the frames before it let the
    // work of creating the panel settle.
    EXPECT_GT(engine->nextWakeTime(), engine->time()) << "nothing is due while nothing changes";
    choose(ThemeChoice::night);
    frames(1);
    EXPECT_EQ(panel->component<platform::UiImage>().color, kNightPanel);
    EXPECT_LE(engine->nextWakeTime(), engine->time()) << "the new colour is drawn at once";
    // This frame draws the new colour. If the change-over went on asking, the wake time would
    // still be due after it.
    frames(1);
    EXPECT_GT(engine->nextWakeTime(), engine->time()) << "and only once";
}

TEST_F(NightLookTest, TheNightInkReadsOnTheNightPanelsAndCards) {
    for (const Color ground : {kNightBackground, kNightPanel, kNightCard}) {
        EXPECT_GE(contrastRatio(kNightInk, ground), 4.5f);
        EXPECT_GE(contrastRatio(kNightQuietInk, ground), 4.5f);
    }
}

TEST_F(NightLookTest, TheSettingsPanelChangesAndKeepsEachPreference) {
    platform::ObjectRef root = engine->createObject("Menu");
    platform::ObjectRef settings = buildSettingsPanel(*engine, root);
    settings->setActive(true);
    frames(1);
    auto& panel = settings->component<SettingsPanel>();
    auto words = [](const platform::ObjectRef& label) {
        return label->component<platform::UiText>().text;
    };
    EXPECT_EQ(words(panel.autoAdvanceLabel), "Off");
    EXPECT_EQ(words(panel.themeLabel), "Light");

    // The handlers are called directly, without a click; the labels are read after a frame.
    panel.ToggleAutoAdvance();
    panel.NextTheme();
    frames(1);
    EXPECT_EQ(words(panel.autoAdvanceLabel), "On");
    EXPECT_EQ(words(panel.themeLabel), "Night");
    // A second store over the same files reads what was written, not the value the engine holds in
    // memory.
    EXPECT_EQ(PreferencesStore(services->files(), services->log()).get(),
              (Preferences{true, ThemeChoice::night}))
        << "on disk at once";
    panel.NextTheme();
    frames(1);
    EXPECT_EQ(words(panel.themeLabel), "Desktop");
    // The third step closes the ring of light, night, desktop and light. It is read from the
    // preferences, so no frame is needed.
    panel.NextTheme();
    EXPECT_EQ(preferencesOf(*engine).get().theme, ThemeChoice::light) << "round again";
}

}  // namespace
