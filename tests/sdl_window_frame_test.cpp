/*
 * Checks two results taken from a window frame's start values: whether the frame is drawn, and how
 * many seconds it counts for. The draw cases run as separate parameterised tests, the length cases
 * as one loop over a table.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/backend/sdl/window_frame.hpp"

namespace {

using platform::FrameDraw;
using platform::WindowFrameStart;

struct DrawCase {
    const char* what;
    WindowFrameStart start;
    FrameDraw draw;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrawCase; a failure then shows the case's own words.
void PrintTo(const DrawCase& test, std::ostream* out) {
    *out << test.what;
}

class WindowFrameDraw : public testing::TestWithParam<DrawCase> {};

TEST_P(WindowFrameDraw, DrawsWhatTheWindowNeeds) {
    EXPECT_EQ(platform::windowFrameDraw(GetParam().start), GetParam().draw);
}

// The first flag and the second, set for both uncovered and resized, win over pause, and pause
// wins over input.
INSTANTIATE_TEST_SUITE_P(
    Starts, WindowFrameDraw,
    testing::Values(
        DrawCase{"nothing came", {false, false, false, false, 0.02}, FrameDraw::WhenChanged},
        DrawCase{"input came", {false, false, false, true, 0.02}, FrameDraw::Always},
        DrawCase{"paused", {false, false, true, true, 0.02}, FrameDraw::Never},
        DrawCase{"paused and uncovered", {false, true, true, true, 0.02}, FrameDraw::Always},
        DrawCase{"resized", {false, true, false, true, 0.02}, FrameDraw::Always},
        DrawCase{"first frame, paused", {true, false, true, false, 0}, FrameDraw::Always}));

struct SecondsCase {
    WindowFrameStart start;
    double seconds;
};

TEST(WindowFrameSeconds, KeepsTheLengthBetweenItsBounds) {
    const SecondsCase cases[] = {
        {{false, false, false, false, 0.016}, 0.016},  // as long as it was
        {{false, false, false, false, 3.0}, 0.1},      // a stall counts as the longest
        {{false, false, false, false, 0.0}, 1e-4},     // never nothing
        {{false, false, false, false, -0.5}, 1e-4},    // a clock that went back
        {{true, false, false, false, 5.0}, 1.0 / 60},  // the first frame is one frame long
    };
    for (const SecondsCase& test : cases) {
        // With 0.1 passed as the longest, 3.0 gives 0.1, yet the first frame's 5.0 gives 1/60:
        // being first is not a matter of bounds.
        EXPECT_DOUBLE_EQ(platform::windowFrameSeconds(test.start, 0.1), test.seconds)
            << "elapsed " << test.start.elapsed << (test.start.first ? ", first frame" : "");
    }
}

}  // namespace
