/*
 * Runs coroutines through whole engine frames and checks the frame in which each wait resumes. The
 * routines append text to a shared list, while a draw pass raises a shared flag and the
 * component's update lowers it, so the tests read the order of events from those two. Both outlive
 * a single test, so the fixture resets them as it builds its component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "support/engine_fixture.hpp"

using platform::EndOfFrame;
using platform::NextFrame;
using platform::Routine;
using platform::WaitForSeconds;

namespace {

std::vector<std::string> steps;
bool drawn = false;

class Runner : public platform::ComponentOf<Runner> {
public:
    Routine secondsThenNextFrame(double seconds) {
        steps.push_back("begin");
        co_await WaitForSeconds{seconds};
        steps.push_back("after seconds at frame " + frameText());
        co_await NextFrame{};
        steps.push_back("after next frame at frame " + frameText());
    }
    Routine endOfFrame() {
        co_await EndOfFrame{};
        steps.push_back(std::string("end of frame, drawn: ") + (drawn ? "yes" : "no"));
    }
    Routine failing() {
        co_await NextFrame{};
        // Thrown after the first wait, so the exception arises while a frame resumes the routine,
        // not inside startRoutine.
        throw std::runtime_error("broken step");
    }

private:
    static std::string frameText() {
        return std::to_string(platform::Engine::current().frameCount());
    }
    // Lowered on update, so a "yes" at the end of a frame means a draw pass has run since then.
    void update() override { drawn = false; }
};

class RoutineTest : public EngineFixture {
protected:
    RoutineTest() {
        steps.clear();
        runner = &engine->createObject("runner")->addComponent<Runner>();
        drawn = false;
        engine->addDrawPass(0, [](platform::Engine&) { drawn = true; });
    }
    Runner* runner;
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndZeroSecondsResumesNextFrame) {
    runner->startRoutine(runner->secondsThenNextFrame(0));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
    // Even a wait of zero seconds gives up the current frame: frames 0 to 2 run here, with the
    // resumes at 1 and 2.
    frames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "after seconds at frame 1",
                                               "after next frame at frame 2"}));
}

TEST_F(RoutineTest, SecondsCountGameTime) {
    // Frames of 1/8 s keep the clock exact: frame k runs at time k / 8.
    engine->runFrame({}, 0.125);
    runner->startRoutine(runner->secondsThenNextFrame(0.5));
    // The call before the start was frame 0, so these are frames 1 to 4.
    for (int i = 0; i < 4; ++i) {
        engine->runFrame({}, 0.125);
    }
    EXPECT_EQ(steps.size(), 1u) << "0.5 s have not passed yet at frame 4";
    engine->runFrame({}, 0.125);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[1], "after seconds at frame 5");
}

TEST_F(RoutineTest, EndOfFrameResumesAfterDrawing) {
    runner->startRoutine(runner->endOfFrame());
    frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"end of frame, drawn: yes"}));
}

TEST_F(RoutineTest, RoutineEndsWithItsComponent) {
    runner->startRoutine(runner->secondsThenNextFrame(1));
    // The routine is still suspended in its wait here, so no later frame may resume it.
    engine->destroy(runner->object());
    frames(120);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, AThrowingStepEndsOnlyThatRoutine) {
    runner->startRoutine(runner->failing());
    runner->startRoutine(runner->secondsThenNextFrame(0));
    frames(3);
    // All three steps come from the second routine; the failing one records nothing and leaves one
    // log line.
    EXPECT_EQ(steps.size(), 3u);
    ASSERT_EQ(logLines().size(), 1u);
    EXPECT_NE(logLines()[0].find("broken step"), std::string::npos);
}

}  // namespace
