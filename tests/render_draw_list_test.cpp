#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/render/internal/draw_list.hpp"

namespace {

using Kind = platform::DrawCommand::Kind;

}  // namespace

// Triangles are recorded as given, and none are recorded for no vertices (a colour's ring that
// shows no progress yet): an empty draw would still split the rasteriser's work around it.
TEST(DrawListTest, TrianglesWithoutVerticesRecordNothing) {
    const SDL_Vertex triangle[3] = {{{0, 0}, {255, 255, 255, 255}, {0, 0}},
                                    {{4, 0}, {255, 255, 255, 255}, {1, 0}},
                                    {{0, 4}, {255, 255, 255, 255}, {0, 1}}};
    platform::DrawList list;
    list.fill({0, 0, 8, 8}, {10, 20, 30, 255});
    list.triangles(nullptr, triangle, 0);
    list.triangles(nullptr, nullptr, 0);
    list.fill({8, 0, 8, 8}, {10, 20, 30, 255});
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].kind, Kind::Fill);
    EXPECT_EQ(list.commands()[1].kind, Kind::Fill);

    list.triangles(nullptr, triangle, 3);
    ASSERT_EQ(list.commands().size(), 3u);
    const platform::DrawCommand& drawn = list.commands()[2];
    ASSERT_EQ(drawn.kind, Kind::Triangles);
    ASSERT_EQ(drawn.count, 3u);
    EXPECT_EQ(list.vertices(drawn)[1].position.x, 4);
    EXPECT_EQ(list.vertices(drawn)[2].tex_coord.y, 1);
}
