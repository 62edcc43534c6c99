#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "support/engine_fixture.hpp"

using platform::FrameDraw;
using platform::InputEvents;
using platform::Routine;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr double kNever = std::numeric_limits<double>::infinity();

// A component that does, in its per-frame step, what the test asks of it for the next frame.
class Animated : public platform::ComponentOf<Animated> {
public:
    bool requestFrame = false;
    double wakeAt = kNever;
    bool move = false;
    bool started = false;

    Routine waitSeconds(double seconds) { co_await platform::WaitForSeconds{seconds}; }
    Routine waitNextFrame() { co_await platform::NextFrame{}; }
    Routine waitEndOfFrame() { co_await platform::EndOfFrame{}; }
    Routine countRunFrames(int& count) {
        for (;;) {
            co_await platform::NextRunFrame{};
            ++count;
        }
    }

private:
    void start() override { started = true; }
    void update() override {
        platform::Engine& engine = sceneObject().engine();
        if (requestFrame) {
            engine.requestFrame();
        }
        if (wakeAt < kNever) {
            engine.wakeAt(wakeAt);
        }
        if (move) {
            sceneObject().setLocalPosition(sceneObject().localPosition() + platform::Vec3{1, 0, 0});
        }
    }
};

class FrameWakeTest : public EngineFixture {
protected:
    FrameWakeTest() {
        engine->addDrawPass(0, [this](platform::Engine&) { ++draws; });
        animated = &engine->createObject("animated")->addComponent<Animated>();
        settle();
    }
    // Frames until one changes nothing: the object just made starts, then the engine rests.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            engine->runFrame({}, kFrame, FrameDraw::WhenChanged);
        }
    }
    bool frame(const InputEvents& events = {}, FrameDraw draw = FrameDraw::WhenChanged) {
        return engine->runFrame(events, kFrame, draw);
    }
    double dueIn() const { return engine->nextWakeTime() - engine->time(); }

    Animated* animated;
    int draws = 0;
};

TEST_F(FrameWakeTest, AFrameThatChangesNothingIsNotDrawnAndNothingIsDue) {
    const int before = draws;
    EXPECT_FALSE(frame());
    EXPECT_EQ(draws, before);
    EXPECT_EQ(engine->nextWakeTime(), kNever);
    // Drawn regardless when the backend asks for it, and never when it forbids it.
    EXPECT_TRUE(frame({}, FrameDraw::Always));
    animated->move = true;
    EXPECT_FALSE(frame({}, FrameDraw::Never));
    EXPECT_EQ(draws, before + 1);
}

TEST_F(FrameWakeTest, InputAChangeOrARequestDrawsTheFrame) {
    struct Case {
        const char* name;
        InputEvents events;
        bool move;
        bool request;
        bool nextDueNow;  // the frame after it runs at once
    };
    InputEvents touch;
    touch.touches.push_back({InputEvents::TouchKind::Down, 1, {10, 10}});
    InputEvents pointer;
    pointer.pointerMoved = true;
    pointer.pointer = {5, 5};
    InputEvents key;
    key.keys.push_back(platform::Key::Home);
    InputEvents wheel;
    wheel.wheel = 1;
    const std::vector<Case> cases{
        {"touch", touch, false, false, false},
        {"pointer", pointer, false, false, false},
        {"key", key, false, false, false},
        {"wheel (its pinch goes on)", wheel, false, false, true},
        {"a move", {}, true, false, true},
        {"a request", {}, false, true, true},
    };
    for (const Case& c : cases) {
        animated->move = c.move;
        animated->requestFrame = c.request;
        EXPECT_TRUE(frame(c.events)) << c.name;
        EXPECT_EQ(dueIn() <= 0, c.nextDueNow) << c.name;
        animated->move = false;
        animated->requestFrame = false;
        for (int i = 0; i < 2 * platform::ZoomGestures::kPinchRestFrames; ++i) {
            frame();  // the wheel's fingers lift
        }
        EXPECT_FALSE(frame()) << c.name << ": still drawing once it stopped";
        EXPECT_EQ(engine->nextWakeTime(), kNever) << c.name;
    }
}

TEST_F(FrameWakeTest, AChangeAfterTheDrawIsDrawnInTheNextFrame) {
    engine->createObject("made between frames");
    EXPECT_LE(dueIn(), 0);
    EXPECT_TRUE(frame());
}

TEST_F(FrameWakeTest, TimedWakeUpsAreTheEarliestOfRoutinesAndComponents) {
    animated->startRoutine(animated->waitSeconds(2));
    EXPECT_NEAR(dueIn(), 2, 1e-9);
    animated->wakeAt = engine->time() + 0.5;
    frame();
    EXPECT_NEAR(dueIn(), 0.5 - kFrame, 1e-9);
    // A wake-up is asked for again each frame; one no longer asked for is forgotten.
    animated->wakeAt = kNever;
    frame();
    EXPECT_NEAR(dueIn(), 2 - 2 * kFrame, 1e-9);
    // Idle time counts on the clock: the routine's wait is over in the frame after it.
    engine->passIdleTime(dueIn() + 1e-6);
    frame();
    EXPECT_EQ(engine->nextWakeTime(), kNever);
}

TEST_F(FrameWakeTest, RoutinesWaitingForAFrameKeepTheLoopGoingAndTheEndOfFrameIsDrawn) {
    animated->startRoutine(animated->waitNextFrame());
    EXPECT_LE(dueIn(), 0);
    frame();  // started between frames, it waits for the one after this
    EXPECT_LE(dueIn(), 0);
    frame();
    EXPECT_EQ(engine->nextWakeTime(), kNever);
    animated->startRoutine(animated->waitEndOfFrame());
    EXPECT_LE(dueIn(), 0);
    EXPECT_TRUE(frame());  // what it reads back is this frame
}

// A component on a hidden object, or disabled, waits for its start step without keeping the
// loop going; shown or enabled, it starts in the frame that brings.
TEST_F(FrameWakeTest, AComponentThatCannotStartYetKeepsNothingGoing) {
    struct Case {
        const char* name;
        void (*hold)(platform::SceneObject&, Animated&);
        void (*release)(platform::SceneObject&, Animated&);
    };
    const std::vector<Case> cases{
        {"on a hidden object",
         [](platform::SceneObject& object, Animated&) { object.setActive(false); },
         [](platform::SceneObject& object, Animated&) { object.setActive(true); }},
        {"disabled", [](platform::SceneObject&, Animated& waiting) { waiting.setEnabled(false); },
         [](platform::SceneObject&, Animated& waiting) { waiting.setEnabled(true); }},
    };
    for (const Case& c : cases) {
        const platform::ObjectRef object = engine->createObject(c.name);
        Animated& waiting = object->addComponent<Animated>();
        c.hold(*object, waiting);
        settle();
        EXPECT_FALSE(waiting.started) << c.name;
        EXPECT_EQ(engine->nextWakeTime(), kNever) << c.name;
        c.release(*object, waiting);
        EXPECT_LE(dueIn(), 0) << c.name;
        frame();
        EXPECT_TRUE(waiting.started) << c.name;
    }
}

// Work done in every frame there is, whatever brings it, keeps nothing going by itself.
TEST_F(FrameWakeTest, ARoutineWaitingForTheNextFrameThatRunsAsksForNone) {
    int runs = 0;
    animated->startRoutine(animated->countRunFrames(runs));
    EXPECT_EQ(engine->nextWakeTime(), kNever);
    EXPECT_FALSE(frame());  // started between frames, it waits for the one after this
    EXPECT_FALSE(frame());
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(engine->nextWakeTime(), kNever);
    // A frame brought by a move runs it after the per-frame step that moved.
    animated->move = true;
    EXPECT_TRUE(frame());
    EXPECT_EQ(runs, 2);
    animated->move = false;
    frame();
    EXPECT_FALSE(frame());
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(engine->nextWakeTime(), kNever);
}

}  // namespace
