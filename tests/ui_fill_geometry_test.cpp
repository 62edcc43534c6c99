/*
 * Checks the triangles that radial and horizontal fills produce for a given rectangle and amount.
 * Each test collects the vertices in a fresh vector and compares their summed area with the share
 * of the rectangle that should be covered. Positions, texture coordinates and the order of some
 * vertices are checked as well, since area alone would not show a fill in the wrong place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ui/fill_geometry.hpp"

using platform::FillVertex;
using platform::Rect;

namespace {

float area(const std::vector<FillVertex>& triangles) {
    float sum = 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const auto a = triangles[i].position;
        const auto b = triangles[i + 1].position;
        const auto c = triangles[i + 2].position;
        // Half the absolute cross product of two edges, so winding does not matter; overlapping
        // triangles would be counted twice.
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

TEST(FillGeometryTest, RadialFillCoversTheSectorClockwiseFromTheTop) {
    const Rect square{10, 20, 100, 100};
    const struct {
        float amount;
        float area;  // share of the square
    } cases[] = {{0, 0},           {0.125f, 0.125f}, {0.25f, 0.25f}, {0.375f, 0.375f}, {0.5f, 0.5f},
                 {0.875f, 0.875f}, {1, 1},           {1.7f, 1},      {-1, 0}};
    // Amounts outside 0 to 1 must act as the nearest end: 1.7 fills the whole square and -1 fills
    // nothing.
    for (const auto& c : cases) {
        std::vector<FillVertex> triangles;
        platform::radialFill(square, c.amount, triangles);
        EXPECT_EQ(triangles.size() % 3, 0u);
        EXPECT_NEAR(area(triangles), c.area * 100 * 100, 1e-2f) << c.amount;
        for (const FillVertex& v : triangles) {
            EXPECT_NEAR(v.position.x, 10 + v.uv.x * 100, 1e-3f);
            EXPECT_NEAR(v.position.y, 20 + v.uv.y * 100, 1e-3f);
        }
    }
    // A quarter starts at the top centre and ends at the middle of the right edge.
    std::vector<FillVertex> quarter;
    platform::radialFill(square, 0.25f, quarter);
    // Vertex 1 must be where the sweep starts and the last vertex where it ends, so this fixes the
    // vertex order too.
    EXPECT_NEAR(quarter[1].uv.x, 0.5f, 1e-5f);
    EXPECT_NEAR(quarter[1].uv.y, 1, 1e-5f);
    EXPECT_NEAR(quarter.back().uv.x, 1, 1e-5f);
    EXPECT_NEAR(quarter.back().uv.y, 0.5f, 1e-5f);
}

TEST(FillGeometryTest, RadialAnglesFollowTheRectanglesShape) {
    // On a wide rectangle an eighth still ends at the upper-right corner.
    std::vector<FillVertex> eighth;
    // The corner is about 72 degrees from the vertical here, not 45, yet an eighth must still
    // reach it and cover 3750 of the 30000 units.
    platform::radialFill({0, 0, 300, 100}, 0.125f, eighth);
    EXPECT_NEAR(eighth.back().position.x, 300, 1e-3f);
    EXPECT_NEAR(eighth.back().position.y, 100, 1e-3f);
    EXPECT_NEAR(area(eighth), 300 * 100 / 8.0f, 1e-2f);
}

TEST(FillGeometryTest, HorizontalFillGrowsFromTheLeft) {
    for (const float amount : {0.0f, 0.3f, 1.0f, 2.0f}) {
        std::vector<FillVertex> triangles;
        platform::horizontalFill({10, 20, 200, 50}, amount, triangles);
        // Caps the expectation at the full width: 0.3 gives 60 units and an area of 3000, while 2
        // gives the same 200 units as 1.
        const float shown = std::fmin(amount, 1.0f);
        EXPECT_NEAR(area(triangles), shown * 200 * 50, 1e-2f) << amount;
        for (const FillVertex& v : triangles) {
            EXPECT_GE(v.position.x, 10);
            EXPECT_LE(v.position.x, 10 + shown * 200 + 1e-3f);
            EXPECT_LE(v.uv.x, shown + 1e-6f);
        }
    }
}

}  // namespace
