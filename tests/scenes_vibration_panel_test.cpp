/*
 * Tests vibration from the pattern arithmetic up to the test panel and the running program. Off
 * Android the requests are recorded, and the panel tests draw the GUI offscreen, find an element
 * by its text, touch its middle and compare the recorded requests. One test does the same in a
 * child process through script commands and JSON dumps, and another checks the calls made to
 * Android through a recording bridge. The title's contrast is checked both by calculation and on
 * drawn pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "colouring/colour_button.hpp"
#include "platform/core/engine.hpp"
#include "platform/gui/gui.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/services/android_vibration.hpp"
#include "platform/services/services.hpp"
#include "platform/services/vibration.hpp"
#include "scenes/vibration_panel.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/recording_android_bridge.hpp"
#include "widgets/vibration_test.hpp"

using platform::VibrationCall;
using Kind = platform::VibrationCall::Kind;

// The loop count is the number of extra runs after the first. With repeat 0 and 2 loops the five
// entries become fifteen; with repeat 3 and 1 loop only the last two, 200 and 200, are added
// again, which makes seven. A repeat index of -1, or one equal to the length, such as 5 here, has
// no part to repeat and leaves the pattern as it was.
TEST(VibrationPatternsTest, LoopCountRepeatsThePartFromTheRepeatIndex) {
    const std::vector<long long> pattern{200, 100, 300, 200, 200};
    const struct {
        int repeat;
        int loops;
        std::vector<long long> whole;
    } cases[] = {
        {0, 0, pattern},
        {0, 2, {200, 100, 300, 200, 200, 200, 100, 300, 200, 200, 200, 100, 300, 200, 200}},
        {3, 1, {200, 100, 300, 200, 200, 200, 200}},
        {-1, 4, pattern},
        {5, 2, pattern},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::patternWithLoops(pattern, c.repeat, c.loops), c.whole)
            << c.repeat << " " << c.loops;
    }
}

// Headless services report no vibrator and still keep each request for tests to read, while
// desktop services keep no record and answer with a null pointer.
TEST(VibrationServicesTest, OffAndroidNothingVibratesAndHeadlessKeepsAndLogsEachRequest) {
    const auto folder = makeTempFolder("tilepaint-vibration");
    auto headless = platform::Services::forHeadless(folder, false);
    platform::Vibration& vibration = headless->vibration();
    EXPECT_FALSE(vibration.hasVibrator());
    vibration.vibrate(50);
    // With a loop count and without one are different requests: the log line has "loops" only for
    // the first.
    vibration.vibrate({200, 100}, 0, 2);
    vibration.vibrate({200, 100}, 1);
    vibration.cancel();
    // Has to stop the test on null, because the next line dereferences the pointer.
    ASSERT_NE(vibration.recordedCalls(), nullptr);
    EXPECT_EQ(vibration.recordedCalls()->size(), 4u);
    // Only the last four lines are compared, so whatever was logged while the services started
    // does not matter.
    const auto& lines = headless->log().lines();
    EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
              (std::vector<std::string>{"vibrate 50", "vibrate [200, 100] repeat 0 loops 2",
                                        "vibrate [200, 100] repeat 1", "cancel"}));
    auto desktop = platform::Services::forDesktop(folder, false);
    EXPECT_FALSE(desktop->vibration().hasVibrator());
    EXPECT_EQ(desktop->vibration().recordedCalls(), nullptr);
    std::filesystem::remove_all(folder);
}

namespace {

// The panel over an empty scene, drawn offscreen on a 540 x 960 screen.
class VibrationPanelTest : public EngineFixture {
protected:
    // The GUI skin is shared by the whole process and the panel changes its label style, so it is
    // reset before the panel is shown and again in the destructor. Otherwise one test's fonts
    // would carry over into the next.
    VibrationPanelTest() : renderer(platform::FrameRenderer::offscreen(*engine, TILEPAINT_ASSETS)) {
        platform::gui::skin() = platform::gui::defaultSkin();
        showVibrationTest(*engine);
        frames(2);
    }
    ~VibrationPanelTest() override { platform::gui::skin() = platform::gui::defaultSkin(); }

    // Finds an element of the last drawn frame by its exact text and throws when there is none,
    // which fails the test with the missing text. The reference points into the renderer's own
    // list, so callers copy what they need before running another frame.
    const platform::gui::DrawnElement& element(const std::string& text) {
        const auto& drawn = renderer->guiElements();
        const auto found =
            std::find_if(drawn.begin(), drawn.end(), [&](const auto& e) { return e.text == text; });
        if (found == drawn.end()) {
            throw std::runtime_error("nothing drawn reads " + text);
        }
        return *found;
    }
    // A touch on the middle of an element, GUI coordinates turned into screen ones.
    void press(const std::string& text) {
        const platform::gui::Rect r = element(text).rect;
        touch({r.x + r.width / 2, r.y + r.height / 2});
    }
    // GUI coordinates run down from the top and screen ones up from the bottom, so a GUI y of 100
    // becomes 860 on this 960-pixel screen. The finger goes down and comes up in separate frames,
    // and a last frame without touches redraws the panel, so that the next look-up sees the
    // result.
    void touch(platform::Vec2 gui) {
        const platform::Vec2 screen{gui.x, 960 - gui.y};
        platform::InputEvents down;
        down.touches.push_back({platform::InputEvents::TouchKind::Down, 1, screen});
        frame(down);
        platform::InputEvents up;
        up.touches.push_back({platform::InputEvents::TouchKind::Up, 1, screen});
        frame(up);
        frames(1);
    }
    // Casting to a reference throws std::bad_cast if the services hold another kind of vibration,
    // so a wrong set-up cannot look like an empty list.
    std::vector<VibrationCall>& calls() {
        return dynamic_cast<platform::RecordingVibration&>(services->vibration()).calls;
    }

    // Destroyed before the fixture's base part, and so before the engine it was built on.
    std::unique_ptr<platform::FrameRenderer> renderer;
};

}  // namespace

TEST_F(VibrationPanelTest, OneFrameDrawsEveryElementOnceWithItsText) {
    std::vector<std::string> texts;
    for (const auto& drawn : renderer->guiElements()) {
        texts.push_back(drawn.kind + ": " + drawn.text);
    }
    // The whole list is compared in order, so an element drawn twice, left out or moved fails as
    // surely as a wrong text.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "label: Android Vibration Plugin",
                         "label: Has Vibrator: False",
                         "slider: 1000",
                         "button: Vibrate 1000 milliseconds",
                         "button: Vibrate with pattern (no loop)",
                         "button: Vibrate with pattern (3 times)",
                         "button: Vibrate with pattern (loop)",
                         "button: Stop all vibrations",
                     }));
    EXPECT_EQ(element("Android Vibration Plugin").rect.height, 192);
    // The panel's label style is read from the shared skin, the one the fixture resets.
    EXPECT_EQ(platform::gui::skin().label.fontSize, 40);
    EXPECT_TRUE(platform::gui::skin().label.bold);
}

TEST_F(VibrationPanelTest, EachButtonMakesItsRequestOncePerPress) {
    // All five presses come before the comparison, so a press that made two requests, or none,
    // would shift the list. "3 times" is recorded with 2 loops, the first run not being counted.
    // The endless one is a plain pattern request with repeat 0 and no loop count, which on Android
    // runs until it is cancelled.
    const std::vector<long long> pattern{200, 100, 300, 200, 200};
    press("Vibrate 1000 milliseconds");
    press("Vibrate with pattern (no loop)");
    press("Vibrate with pattern (3 times)");
    press("Vibrate with pattern (loop)");
    press("Stop all vibrations");
    EXPECT_EQ(calls(),
              (std::vector<VibrationCall>{
                  {.kind = Kind::Duration, .milliseconds = 1000},
                  {.kind = Kind::PatternLoops, .pattern = pattern, .repeat = 0, .loops = 0},
                  {.kind = Kind::PatternLoops, .pattern = pattern, .repeat = 0, .loops = 2},
                  {.kind = Kind::Pattern, .pattern = pattern, .repeat = 0},
                  {.kind = Kind::Cancel},
              }));
}

TEST_F(VibrationPanelTest, SliderSetsAWholeDurationThatTheButtonReads) {
    // The slider's text is its value, so it can be found as "1000" only until it moves; the
    // rectangle is copied first.
    const platform::gui::Rect slider = element("1000").rect;
    touch({slider.x + slider.width * 0.25f, slider.y + slider.height / 2});
    const auto* panel = engine->findByPath("VibrationTest")->getComponent<VibrationTest>().get();
    ASSERT_NE(panel, nullptr);
    const int duration = panel->duration();
    // The bounds are loose because the exact value depends on how the slider is laid out. What
    // matters is that the touch moved it below its starting 1000 or elsewhere within this range,
    // and that the button follows.
    EXPECT_GT(duration, 100);
    EXPECT_LT(duration, 2500);
    // The look-up throws unless the button shows the very number the panel holds, so the slider's
    // value must already be a whole number there.
    EXPECT_NO_THROW(element("Vibrate " + std::to_string(duration) + " milliseconds"));
    press("Vibrate " + std::to_string(duration) + " milliseconds");
    EXPECT_EQ(calls().back(), (VibrationCall{.kind = Kind::Duration, .milliseconds = duration}));
}

TEST_F(VibrationPanelTest, ToggleHidesAndShowsThePanel) {
    // The fixture has already shown the panel, so the first toggle hides it and the second brings
    // back its eight elements.
    toggleVibrationTest(*engine);
    frames(1);
    EXPECT_FALSE(vibrationTestShown(*engine));
    EXPECT_TRUE(renderer->guiElements().empty());
    toggleVibrationTest(*engine);
    frames(1);
    EXPECT_TRUE(vibrationTestShown(*engine));
    EXPECT_EQ(renderer->guiElements().size(), 8u);
}

TEST(VibrationPanelScriptTest, ATouchOnAGuiButtonVibratesAndTheSnapshotShowsIt) {
    const auto folder = makeTempFolder("tilepaint-vibration-script");
    const auto first = folder / "first.json";
    const auto second = folder / "second.json";
    ChildProcess game({"--headless", "--vibration-test", "--data-dir", (folder / "data").string(),
                       "--script", "-"});
    game.write("frames 3\ndump " + first.string() + "\n");
    // The dump is the only sign that the commands have been carried out, so the test waits for the
    // file before reading it.
    ASSERT_TRUE(waitForFile(first, 60)) << game.errors();
    nlohmann::json state;
    std::ifstream(first) >> state;
    nlohmann::json button;
    for (const auto& drawn : state["gui"]) {
        if (drawn["text"] == "Vibrate with pattern (3 times)") {
            button = drawn;
        }
    }
    ASSERT_TRUE(button.is_object()) << state["gui"].dump();
    EXPECT_EQ(button["kind"], "button");
    // The rectangle is x, y, width and height. Its middle goes into the touch command as it is,
    // without the flip that the fixture's touch makes, because the snapshot already gives it in
    // the coordinates the script takes.
    const float x = button["rect"][0].get<float>() + button["rect"][2].get<float>() / 2;
    const float y = button["rect"][1].get<float>() + button["rect"][3].get<float>() / 2;
    game.write("touch down 1 " + std::to_string(x) + " " + std::to_string(y) +
               "\nframes 1\ntouch up 1\nframes 2\ndump " + second.string() + "\n");
    ASSERT_TRUE(waitForFile(second, 60)) << game.errors();
    std::ifstream(second) >> state;
    // The whole record is compared, so the touch must have made exactly one request: the pattern
    // from index 0 with 2 further runs.
    EXPECT_EQ(state["vibration"],
              nlohmann::json::parse(
                  R"([{"op": "vibratePatternLoops", "args": [[200, 100, 300, 200, 200], 0, 2]}])"));
    EXPECT_EQ(state["androidCalls"], nlohmann::json::array());
    // The end of its input lets the program finish. It is waited for before the folder it writes
    // to is removed.
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
    std::filesystem::remove_all(folder);
}

TEST(AndroidVibratorTest, RequestsGoToTheActivitysVibratorWithLoopsSpelledOut) {
    platform::RecordingAndroidBridge bridge;
    platform::AndroidVibration vibration(bridge);
    const std::vector<long long> pattern{200, 100, 300};
    vibration.vibrate(50);
    vibration.vibrate(pattern, 1);
    // Android's own call takes no loop count, so the loops are written out: from index 1 the part
    // is 100, 300, and two more runs turn 200, 100, 300 into seven entries. They are sent with -1,
    // so that Android does not repeat them again.
    vibration.vibrate(pattern, 1, 2);
    vibration.cancel();

    using Call = platform::AndroidCall;
    const platform::JavaObject activity{"android.app.Activity", 1};
    // The recording bridge answers a method with the object called: the vibrator is the activity.
    const platform::JavaObject vibrator = activity;
    // The activity and its vibrator service are fetched once, ahead of the first request, and
    // kept: the three requests after it add only their own calls.
    const std::vector<Call> expected{
        {Call::Kind::GetStatic, "com.unity3d.player.UnityPlayer", "currentActivity", {}, {}},
        {Call::Kind::Call,
         activity.className,
         "getSystemService",
         {std::string("vibrator")},
         activity},
        {Call::Kind::Call, vibrator.className, "vibrate", {50LL}, vibrator},
        {Call::Kind::Call, vibrator.className, "vibrate", {pattern, 1}, vibrator},
        {Call::Kind::Call,
         vibrator.className,
         "vibrate",
         {std::vector<long long>{200, 100, 300, 100, 300, 100, 300}, -1},
         vibrator},
        {Call::Kind::Call, vibrator.className, "cancel", {}, vibrator},
    };
    // Compared before hasVibrator is asked, since that question goes to the bridge as well.
    EXPECT_EQ(bridge.calls, expected);
    // The recording bridge answers no boolean: no vibrator.
    EXPECT_FALSE(vibration.hasVibrator());
}

namespace {

// Blends a translucent colour over an opaque one, channel by channel, weighted by the upper one's
// alpha: black at alpha 0.75 over white gives 0 * 0.75 + 1 * 0.25 = 0.25. The result has alpha 1,
// which holds only while the lower colour is opaque.
platform::Color over(platform::Color top, platform::Color under) {
    auto mix = [&top](float a, float b) { return a * top.a + b * (1 - top.a); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

// The title's white ink on its band reads at 4.5 : 1 or more over any scene, light or dark,
// and the band is drawn behind it over what the scene shows.
TEST_F(VibrationPanelTest, TheTitleReadsAtFourAndAHalfToOneOverAnyScene) {
    const platform::Color ink = VibrationTest::kTitleInk;
    const platform::Color band = VibrationTest::kTitleBand;
    // White and black are the extremes a scene can have, and the blend over any other lies between
    // theirs. For white ink the white scene is the hardest, as it leaves the lightest ground.
    for (const platform::Color scene : {platform::Color::white(), platform::Color::black(),
                                        platform::Color{0.5f, 0.5f, 0.5f, 1}}) {
        EXPECT_GE(contrastRatio(ink, over(band, scene)), 4.5f);
    }
    const platform::PixelBuffer drawn = renderer->lastFrame();
    const auto pixel = [&drawn](int x, int y) {
        // Rows are stored one after another from the top, so with 3 channels and a width of 540
        // the pixel (2, 2) starts at byte (2 * 540 + 2) * 3 = 3246. GUI coordinates also start at
        // the top and need no flip here.
        const auto at = static_cast<std::size_t>((y * drawn.width + x) * drawn.channels);
        return platform::Color{static_cast<float>(drawn.bytes[at]) / 255,
                               static_cast<float>(drawn.bytes[at + 1]) / 255,
                               static_cast<float>(drawn.bytes[at + 2]) / 255, 1};
    };
    const platform::gui::Rect title = element("Android Vibration Plugin").rect;
    // A corner of the title's rectangle, clear of its letters, and the scene below the panel.
    const platform::Color backing =
        pixel(static_cast<int>(title.x) + 2, static_cast<int>(title.y) + 2);
    // The scene's colour is taken from the same picture, near the bottom edge, so the test does
    // not depend on what the empty scene is cleared to.
    const platform::Color expected = over(band, pixel(2, drawn.height - 3));
    // Two steps of an 8-bit channel are allowed for rounding in the blend and in the stored
    // pixels.
    EXPECT_NEAR(backing.r, expected.r, 2.0f / 255);
    EXPECT_NEAR(backing.b, expected.b, 2.0f / 255);
    // Repeats the contrast check with the colour really drawn; the earlier loop used only the
    // constants and would pass even if the band were not drawn.
    EXPECT_GE(contrastRatio(ink, backing), 4.5f);
}

}  // namespace
