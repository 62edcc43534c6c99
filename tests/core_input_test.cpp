/*
 * Feeds finger events to the engine, or to a bare Input, and checks the state and callbacks that
 * follow. An InputEvents holds the touches of one frame; once it is taken in, phases, movement and
 * this-frame flags are read back for that frame. The fixture adds a camera, so a press at a screen
 * point reaches the hit area under it and shows up in the counters beside that area. An ended
 * touch stays listed for the frame it ends in, so the expected counts depend on how many frames
 * have run.
 */
#include <gtest/gtest.h>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/hit_area.hpp"
#include "support/engine_fixture.hpp"

using platform::InputEvents;
using platform::TouchPhase;
using platform::Vec2;
using TouchKind = platform::InputEvents::TouchKind;

namespace {

class PressCounter : public platform::ComponentOf<PressCounter> {
public:
    int presses = 0;
    int overs = 0;

private:
    void onPressBegin() override { ++presses; }
    void onPointerOver() override { ++overs; }
};

class InputTest : public EngineFixture {
protected:
    InputTest() {
        auto camera = engine->createObject("Main Camera");
        camera->setTag("MainCamera");
        camera->setPosition({0, 0, -10});
        camera->addComponent<platform::Camera>().orthographicSize = 5;
    }
    // A one-unit hit area at world (x, y, z).
    PressCounter& target(float x, float y, float z = 0) {
        auto object = engine->createObject("target");
        object->setPosition({x, y, z});
        object->addComponent<platform::HitArea>();
        return object->addComponent<PressCounter>();
    }
    // One event alone in its frame: fingers not named in it get no event, which is how a held
    // finger becomes Stationary.
    static InputEvents touch(TouchKind kind, int id, Vec2 at) {
        InputEvents events;
        events.touches.push_back({kind, id, at});
        return events;
    }
    // Screen 540 x 960 and half height 5: 96 pixels a unit, world (0, 0) at the centre.
    static Vec2 screenOf(float x, float y) { return {270 + 96 * x, 480 + 96 * y}; }
};

TEST_F(InputTest, TouchPhasesAndPrimaryRelease) {
    frame(touch(TouchKind::Down, 1, {10, 10}));
    ASSERT_EQ(engine->input().touchCount(), 1);
    EXPECT_EQ(engine->input().touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(engine->input().primaryPressedThisFrame());

    frame(touch(TouchKind::Move, 1, {15, 12}));
    EXPECT_EQ(engine->input().touch(0).phase, TouchPhase::Moved);
    // The movement since the last frame: from (10, 10) to (15, 12) is (5, 2).
    EXPECT_EQ(engine->input().touch(0).deltaPosition, (Vec2{5, 2}));
    EXPECT_EQ(engine->input().pointerPosition().x, 15);
    EXPECT_EQ(engine->input().primaryPressPosition(), (platform::Vec3{10, 10, 0}))
        << "the press stays where the finger went down";

    frame(touch(TouchKind::Down, 2, {100, 100}));
    EXPECT_EQ(engine->input().touchCount(), 2);
    EXPECT_FALSE(engine->input().primaryPressedThisFrame()) << "a second finger is not primary";
    EXPECT_EQ(engine->input().primaryPressPosition().x, 10) << "nor is its press";
    EXPECT_EQ(engine->input().touch(0).phase, TouchPhase::Stationary);

    frame(touch(TouchKind::Up, 1, {15, 12}));
    EXPECT_TRUE(engine->input().primaryReleasedThisFrame());
    EXPECT_EQ(engine->input().touchCount(), 2) << "an ended touch counts in its last frame";
    // The ended touch leaves the list here and the second finger moves up to index 0, which is why
    // index 1 throws below.
    frames(1);
    EXPECT_EQ(engine->input().touchCount(), 1);
    EXPECT_FALSE(engine->input().primaryReleasedThisFrame());
    EXPECT_THROW(engine->input().touch(1), platform::IndexOutOfRangeError);
}

TEST_F(InputTest, PressReachesTheHitAreaNearestTheCamera) {
    PressCounter& back = target(1, 1, 0);
    // The camera stands at z -10, so this one is 5 units from it and the one at z 0 is 10.
    PressCounter& front = target(1, 1, -5);
    PressCounter& elsewhere = target(3, 3);
    // World (1.2, 0.8) lies off centre but within the 0.5 to 1.5 span of both stacked areas; the
    // third area begins at 2.5.
    frame(touch(TouchKind::Down, 1, screenOf(1.2f, 0.8f)));
    EXPECT_EQ(front.presses, 1);
    EXPECT_EQ(back.presses, 0);
    EXPECT_EQ(elsewhere.presses, 0);
    frames(2);  // still held: pointer-over every frame, no new press
    EXPECT_EQ(front.presses, 1);
    // One from the frame of the press and two from the frames it was held.
    EXPECT_EQ(front.overs, 3);
}

TEST_F(InputTest, AUiLayerThatTakesThePointerShieldsTheWorld) {
    // Right under the press, so that only the layer can be what keeps the counters at zero.
    PressCounter& tile = target(0, 0);
    engine->addPointerLayer(0, [](platform::Engine&) { return true; });
    frame(touch(TouchKind::Down, 1, screenOf(0, 0)));
    EXPECT_EQ(tile.presses, 0);
    EXPECT_EQ(tile.overs, 0);
}

}  // namespace

// Fingers are found by id among many, also after others left and the rest moved up the list.
TEST(InputFingersTest, EachEventReachesItsOwnFingerAmongMany) {
    platform::Input input;
    InputEvents down;
    for (int id = 0; id < 1000; ++id) {
        // Ids go up in sevens, so past the first finger an id never equals its place in the list.
        down.touches.push_back({TouchKind::Down, id * 7, {static_cast<float>(id), 0}});
    }
    input.advance(down);
    ASSERT_EQ(input.touchCount(), 1000);
    EXPECT_EQ(input.touch(0).id, 0) << "the first finger down is the primary one";

    InputEvents lift;
    for (int id = 0; id < 1000; id += 2) {
        lift.touches.push_back({TouchKind::Up, id * 7, {}});
    }
    input.advance(lift);
    EXPECT_TRUE(input.primaryReleasedThisFrame());
    InputEvents move;
    for (int id = 1; id < 1000; id += 2) {
        move.touches.push_back({TouchKind::Move, id * 7, {static_cast<float>(id), 5}});
    }
    // Lifted and down again in one frame: a new touch beside the ended one.
    move.touches.push_back({TouchKind::Up, 7, {}});
    move.touches.push_back({TouchKind::Down, 7, {3, 3}});
    input.advance(move);

    // The 500 odd-numbered fingers and the new touch; those lifted in the step before are gone.
    ASSERT_EQ(input.touchCount(), 501);
    for (int index = 0; index < 500; ++index) {
        const platform::Touch& touch = input.touch(static_cast<std::size_t>(index));
        // The even ones left, so index 0 holds finger 1, index 1 finger 3 and index 499 finger
        // 999.
        const int id = 2 * index + 1;
        EXPECT_EQ(touch.id, id * 7);
        // Holds for the finger lifted in this step too: it stays at (1, 5), where its move put it,
        // not at the (0, 0) its Up event carries.
        EXPECT_EQ(touch.position, (Vec2{static_cast<float>(id), 5}));
        EXPECT_EQ(touch.phase, id == 1 ? TouchPhase::Ended : TouchPhase::Moved);
    }
    EXPECT_EQ(input.touch(500).id, 7);
    EXPECT_EQ(input.touch(500).phase, TouchPhase::Began);
    EXPECT_FALSE(input.primaryPressedThisFrame()) << "other fingers were still down";
}
