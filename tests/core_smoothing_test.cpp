/*
 * Checks single and repeated smoothDamp steps, which return the new position and update the
 * caller's velocity in place.
 */
#include <gtest/gtest.h>

#include "platform/core/smoothing.hpp"

using platform::smoothDamp;
using platform::Vec3;

TEST(SmoothingTest, OneStepMatchesTheHandComputedValue) {
    // T = 0.1, dt = 0.05: omega = 20, x = 1, e = 1 / 2.715.
    Vec3 velocity{0, 0, 0};
    const Vec3 next = smoothDamp({10, 0, 0}, {0, 0, 0}, velocity, 0.1f, 0.05f);
    // The divisor is 1 + x + 0.48x² + 0.235x³ at x = 1.
    const float e = 1.0f / 2.715f;
    // change = 10, temp = (0 + 20 * 10) * 0.05 = 10.
    EXPECT_NEAR(next.x, 20 * e, 1e-4);
    EXPECT_NEAR(velocity.x, (0 - 20 * 10) * e, 1e-3);
    EXPECT_EQ(next.y, 0);
}

TEST(SmoothingTest, VelocityCarriesOverBetweenSteps) {
    Vec3 velocity{0, 0, 0};
    Vec3 position{0, 0, 0};
    const Vec3 target{0, 0, -5};
    float previousGap = 5;
    for (int i = 0; i < 10; ++i) {
        position = smoothDamp(position, target, velocity, 1.0f / 60, 1.0f / 60);
        // Starts at 5 and shrinks; a negative gap would mean the position had passed -5.
        const float gap = position.z - target.z;
        EXPECT_LE(gap, previousGap);
        EXPECT_GE(gap, 0) << "never passes the target";
        previousGap = gap;
    }
}

TEST(SmoothingTest, AStepThatWouldPassTheTargetStopsOnIt) {
    // Moving fast towards the target: the raw step lands beyond it.
    Vec3 velocity{-1000, 0, 0};
    // Unclamped, temp = (-1000 + 20 * 1) * 0.05 = -49, giving (1 - 49) / 2.715, about -17.7,
    // beyond 0.
    const Vec3 next = smoothDamp({1, 0, 0}, {0, 0, 0}, velocity, 0.1f, 0.05f);
    EXPECT_EQ(next, (Vec3{0, 0, 0}));
    EXPECT_EQ(velocity, (Vec3{0, 0, 0}));
}

TEST(SmoothingTest, TinySmoothTimeIsClamped) {
    Vec3 velocity{0, 0, 0};
    // Omega is 2 / T, so a zero smooth time needs a lower bound to avoid dividing by zero.
    const Vec3 next = smoothDamp({1, 0, 0}, {0, 0, 0}, velocity, 0.0f, 0.0f);
    EXPECT_EQ(next, (Vec3{1, 0, 0})) << "no time passes, nothing moves";
}
