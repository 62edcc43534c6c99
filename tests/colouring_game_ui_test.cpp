/*
 * Checks how a press on the grid becomes a click or a sweep, what a sweep colours, the pulse that
 * marks the switch, and the back key. The tests share a one-row picture and send touches through
 * the fixture, where every touch call and every held frame advances the clock by 1/60 second.
 * Frame counts are therefore the timing under test, and a helper that ran an extra frame would
 * shift the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "colouring/tile_animation.hpp"
#include "colouring_fixture.hpp"
#include "platform/core/camera.hpp"
#include "preferences/preferences.hpp"

using platform::Vec2;

namespace {

// The row is red at 0, 1, 3, 4 and 5 and blue at 2, so a sweep along it crosses a tile of another
// colour. Red is colour 1 and blue colour 2.
class GameUiPressModeTest : public ColouringFixture {
protected:
    void SetUp() override { openPicture(drawPicture({"rrbrrr"}, {{'r', kRed}, {'b', kBlue}})); }
    // A whole pixel inside tile (x, y), so moves by whole pixels measure exactly.
    Vec2 pointOn(int x, int y) {
        const Vec2 centre = screenOf(x, y);
        return {std::round(centre.x), std::round(centre.y)};
    }
    // Disabled animations count as well, so a pulse that has already ended is still seen and a
    // second one would show up as 2.
    int animationsOn(int x, int y) {
        int count = 0;
        for (const auto& component : tileAt(x, y).sceneObject().components()) {
            count += dynamic_cast<TileAnimation*>(component.get()) != nullptr ? 1 : 0;
        }
        return count;
    }
    void hold(int frameCount) { frames(frameCount); }
};

TEST_F(GameUiPressModeTest, ALongPressThatStaysPutSwitchesToSweeping) {
    struct Case {
        std::string name;
        std::vector<float> offsets;  // the finger's x offset in pixels, one entry per frame
        bool lifted;                 // the finger lifts after the offsets
        bool sweeps;
    };
    auto still = [](int count, float at = 0) { return std::vector<float>(count, at); };
    auto concat = [](std::vector<float> a, const std::vector<float>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // The frame of touchDown counts too: with 8 moves the finger is down for 9 frames, 0.15 s. The
    // 9 and 10 pixel cases pin the distance limit from both sides. In the last case the finger is
    // 60 pixels away for 5 frames and back after 0.1 s, which shows that distance is judged when
    // the time is up and not along the way.
    const Case cases[] = {
        {"held 0.25 s", still(15), false, true},
        {"lifted after 0.15 s", still(8), true, false},
        {"moved 10 pixels", concat(still(2), still(13, 10)), false, false},
        {"moved 9 pixels", concat(still(2), still(13, 9)), false, true},
        {"wandered off and came back before 0.2 s", concat(still(5, 60), still(10)), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the picture anew for uncoloured tiles and click mode. The services live
        // on through that, so the recorded vibrations have to be cleared separately.
        SetUp();
        vibration().calls.clear();
        const Vec2 start = pointOn(0, 0);
        touchDown(start);
        for (const float offset : c.offsets) {
            touchMove({start.x + offset, start.y});
        }
        if (c.lifted) {
            touchUp();
        }
        // Half a second more without events: enough for a late switch, a second pulse or a
        // repeated vibration to appear if one were going to.
        hold(30);
        EXPECT_EQ(ui().coloringType == ColoringType::swipe, c.sweeps);
        EXPECT_EQ(animationsOn(0, 0), c.sweeps ? 1 : 0) << "one pulse, however long it is held";
        const std::vector<platform::VibrationCall> expected =
            c.sweeps
                ? std::vector<platform::VibrationCall>{{.kind =
                                                            platform::VibrationCall::Kind::Duration,
                                                        .milliseconds = 50}}
                : std::vector<platform::VibrationCall>{};
        EXPECT_EQ(vibration().calls, expected);
        // A finger that moved too far is still down here, yet isMouseDown is expected to be false:
        // it is set only for a press that became a sweep.
        EXPECT_EQ(ui().isMouseDown, !c.lifted && c.sweeps);
        if (!c.lifted) {
            touchUp();
        }
        EXPECT_EQ(ui().coloringType, ColoringType::click) << "lifting ends sweeping";
    }
}

TEST_F(GameUiPressModeTest, SweepingColoursTheSelectedColourUntilTheFingerLifts) {
    ui().Select(1);
    touchDown(pointOn(0, 0));
    hold(40);  // long enough for the pulse to end, so the finger reaches the next tiles
    ASSERT_EQ(ui().coloringType, ColoringType::swipe);
    for (int x = 1; x <= 3; ++x) {
        touchMove(pointOn(x, 0));
    }
    touchUp();
    EXPECT_TRUE(tileAt(0, 0).isColored) << "the long press itself colours";
    EXPECT_TRUE(tileAt(1, 0).isColored);
    EXPECT_FALSE(tileAt(2, 0).isColored) << "blue is not selected";
    EXPECT_TRUE(tileAt(3, 0).isColored);

    // Back in click mode: a press that slides on colours only where it began.
    touchDown(pointOn(4, 0));
    touchMove(pointOn(5, 0));
    touchUp();
    EXPECT_TRUE(tileAt(4, 0).isColored);
    EXPECT_FALSE(tileAt(5, 0).isColored);
}

TEST_F(GameUiPressModeTest, TwoFingersSweepNothing) {
    ui().Select(1);
    touchDown(pointOn(0, 0));
    hold(40);
    ASSERT_EQ(ui().coloringType, ColoringType::swipe);
    platform::InputEvents second;
    // Finger 2 goes down away from the tiles under test and stays there, while finger 1, already
    // sweeping, moves on to a red tile that it would colour alone.
    second.touches.push_back({platform::InputEvents::TouchKind::Down, 2, {5, 5}});
    frame(second);
    touchMove(pointOn(1, 0));
    EXPECT_FALSE(tileAt(1, 0).isColored);
}

TEST_F(GameUiPressModeTest, PulseGrowsWithTheZoomAndSettlesBackInPlace) {
    struct Case {
        float cameraSize;
        int growFrames;
        int shrinkFrames;
    };
    // Sizes 5 and 15 give the same counts, so zooming in further does not shorten the pulse; at 40
    // it takes nearly twice as long.
    for (const Case c : {Case{15, 12, 11}, Case{40, 22, 20}, Case{5, 12, 11}}) {
        SCOPED_TRACE("camera size " + std::to_string(c.cameraSize));
        SetUp();
        // Set after SetUp, because loading the scene brings a fresh camera, and before touchDown,
        // because the screen point depends on the zoom.
        platform::Camera::main()->orthographicSize = c.cameraSize;
        touchDown(pointOn(0, 0));
        int waited = 0;
        // Stops in the very frame the switch happens, so that none of the pulse is missed; the
        // limit of 30 frames turns a missing switch into a failure below.
        while (ui().coloringType != ColoringType::swipe && waited++ < 30) {
            frames(1);
        }
        ASSERT_EQ(animationsOn(0, 0), 1);

        // The pulse starts in the next frame; lifting the finger does not stop it.
        platform::SceneObject& tile = tileAt(0, 0).sceneObject();
        const platform::Vec3 home{0, 0, 0};
        const auto& pulse = *tile.getComponent<TileAnimation>();
        int grew = 0;
        int shrank = 0;
        float nearest = 0;
        // Every pass runs one frame, the first through touchUp, which runs its own. The pulse
        // disables itself when done but stays on the tile, so the reference remains usable; the
        // limit of 100 only prevents an endless loop. A frame that leaves the scale unchanged
        // counts as shrinking.
        for (int i = 0; i < 100 && pulse.enabled(); ++i) {
            const float before = tile.localScale().x;
            if (i == 0) {
                touchUp();
            } else {
                frames(1);
            }
            (tile.localScale().x > before ? grew : shrank) += 1;
            // The camera looks along positive z, so a smaller z is nearer to it.
            nearest = std::min(nearest, tile.position().z);
        }
        EXPECT_EQ(grew, c.growFrames);
        EXPECT_EQ(shrank, c.shrinkFrames);
        EXPECT_LT(nearest, -1) << "the tile comes towards the camera";
        EXPECT_FALSE(pulse.enabled());
        EXPECT_EQ(tile.localScale(), (platform::Vec3{1, 1, 1}));
        EXPECT_EQ(tile.position(), home);
        EXPECT_EQ(tileAt(0, 0).Bodr->position(), home) << "only the tile itself pulses";
    }
}

}  // namespace

namespace {

// Red at 0, 1, 3, 4 and 5, blue at 2, as the press-mode tests; auto-advance on.
class GameUiSweepHoldTest : public GameUiPressModeTest {
protected:
    void SetUp() override {
        GameUiPressModeTest::SetUp();
        preferencesOf(*engine).set({true, ThemeChoice::light});
    }
};

// The taps colour three of the five reds and the long press on 0 the fourth, so moving on to tile
// 1 completes red in the middle of the sweep. Blue is then selected with the finger still down,
// and tile 2 is the blue one next to it.
TEST_F(GameUiSweepHoldTest, ASweepThatCompletesAColourColoursNothingMoreUntilTheFingerLifts) {
    ui().Select(1);
    for (int x = 3; x <= 5; ++x) {
        tap(x, 0);
    }
    touchDown(pointOn(0, 0));
    hold(40);
    ASSERT_EQ(ui().coloringType, ColoringType::swipe);
    touchMove(pointOn(1, 0));
    ASSERT_EQ(ui().selectedColor, 2) << "red is complete: auto-advance picked blue";
    touchMove(pointOn(2, 0));
    EXPECT_FALSE(tileAt(2, 0).isColored) << "the sweep holds at the colour it completed";
    touchMove(pointOn(1, 0));
    touchMove(pointOn(2, 0));
    EXPECT_FALSE(tileAt(2, 0).isColored) << "coming back over it changes nothing";
    touchUp();
    EXPECT_FALSE(ui().sweepHeld);
    tap(2, 0);
    EXPECT_TRUE(tileAt(2, 0).isColored) << "a new press colours blue";
}

TEST_F(GameUiPressModeTest, TheBackKeyClosesTheInstructionCardBeforeItLeaves) {
    // A change of 1 presses the key and -1 releases it. Frames without a change leave it held.
    auto back = [this](int change) {
        platform::InputEvents events;
        events.backKey = change;
        frame(events);
    };
    ui().instruction->setActive(true);
    back(1);
    EXPECT_FALSE(ui().instruction->activeSelf());
    frames(3);
    EXPECT_EQ(engine->activeSceneIndex(), 1) << "held on, the key that closed the card stays";
    back(-1);
    back(1);
    // The scene change asked for by the key press needs a further frame to show in the active
    // index.
    frames(1);
    EXPECT_EQ(engine->activeSceneIndex(), 0) << "a new press leaves the picture";
}

}  // namespace
