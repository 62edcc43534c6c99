#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/internal/world_drawables.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "support/engine_fixture.hpp"

using platform::Rect;
using platform::WorldDrawables;

namespace {

class WorldDrawablesTest : public EngineFixture {
protected:
    // A side x side grid of unit tiles under one parent, each with a number, over a picture
    // that spans the whole grid.
    void makePicture(int side) {
        auto picture = engine->createObject("Picture");
        picture->setPosition({(side - 1) / 2.0f, (side - 1) / 2.0f, 1});
        picture->setLocalScale({static_cast<float>(side), static_cast<float>(side), 1});
        picture->addComponent<platform::SpriteRenderer>().sprite = square_;
        tiles_ = engine->createObject("Tiles");
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                auto tile = engine->createObject("Tile", tiles_);
                tile->setPosition({static_cast<float>(x), static_cast<float>(y), 0});
                tile->addComponent<platform::SpriteRenderer>().sprite = square_;
                auto& number = tile->addComponent<platform::TextLabel3D>();
                number.text = std::to_string(7);  // a literal trips GCC 12's -Wrestrict at -O2
                number.characterSize = 0.3f;
            }
        }
    }

    // Whether the drawable reaches into the rectangle, worked out from scratch.
    static bool reaches(const WorldDrawables::Drawable& drawable, Rect world) {
        const platform::SceneObject& object = drawable.sprite != nullptr
                                                  ? drawable.sprite->sceneObject()
                                                  : drawable.label->sceneObject();
        const platform::Vec3 at = object.position();
        const platform::Vec3 scale = object.lossyScale();
        float halfWidth = std::fabs(scale.x) / 2;
        float halfHeight = std::fabs(scale.y) / 2;
        if (drawable.label != nullptr) {
            halfHeight = drawable.label->characterSize * std::fabs(scale.y);
            halfWidth = halfHeight * static_cast<float>(drawable.label->text.size());
        }
        return at.x + halfWidth >= world.x && at.x - halfWidth <= world.x + world.width &&
               at.y + halfHeight >= world.y && at.y - halfHeight <= world.y + world.height;
    }

    // Checks that `near` lists, in order, every drawable reaching the rectangle.
    void expectFindsAllThatReach(WorldDrawables& drawables, Rect world, const char* what) {
        const std::vector<std::uint32_t> found = drawables.near(*engine, world);
        EXPECT_TRUE(std::is_sorted(found.begin(), found.end())) << what;
        EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << what;
        for (std::uint32_t i = 0; i < drawables.all().size(); ++i) {
            if (reaches(drawables.all()[i], world)) {
                EXPECT_TRUE(std::binary_search(found.begin(), found.end(), i))
                    << what << ": drawable " << i << " missed";
            }
        }
    }

    // Checks that every drawable's kept placement is where its object stands now.
    static void expectPlacedWhereTheyStand(const WorldDrawables& drawables, const char* what) {
        ASSERT_EQ(drawables.placements().size(), drawables.all().size()) << what;
        for (std::size_t i = 0; i < drawables.all().size(); ++i) {
            const WorldDrawables::Drawable& drawable = drawables.all()[i];
            const platform::SceneObject& object = drawable.sprite != nullptr
                                                      ? drawable.sprite->sceneObject()
                                                      : drawable.label->sceneObject();
            EXPECT_EQ(drawables.placements()[i].at, object.position()) << what << ": " << i;
            EXPECT_EQ(drawables.placements()[i].scale, object.lossyScale()) << what << ": " << i;
        }
    }

    std::shared_ptr<platform::Sprite> square_ = platform::Sprite::create(
        std::make_shared<platform::Texture>(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f}, 2);
    platform::ObjectRef tiles_;
};

TEST_F(WorldDrawablesTest, AViewFindsEveryDrawableReachingItAndFewOthers) {
    makePicture(48);
    WorldDrawables drawables;
    drawables.refresh(*engine);
    drawables.noteInView(0);  // as after a zoomed-in frame: a grid is worth making
    ASSERT_EQ(drawables.all().size(), 1u + 2 * 48 * 48);
    struct Case {
        const char* name;
        Rect world;
    };
    const Case cases[] = {
        {"inside", {10.2f, 20.7f, 6, 9}},        {"over a corner", {-3, -2, 5, 4}},
        {"over the top edge", {30, 45, 12, 20}}, {"a sliver between tiles", {12.5f, 0, 0, 47}},
        {"beside the picture", {60, 10, 5, 5}},  {"the whole picture", {-10, -10, 70, 70}},
    };
    for (const Case& c : cases) {
        expectFindsAllThatReach(drawables, c.world, c.name);
    }
    // A camera on a few tiles looks at few drawables, the picture under them among them.
    const std::vector<std::uint32_t> found = drawables.near(*engine, {20, 20, 4, 4});
    EXPECT_LT(found.size(), drawables.all().size() / 20);
    EXPECT_EQ(found.front(), 0u);
}

TEST_F(WorldDrawablesTest, FollowsMovesAndChangesOfStructure) {
    makePicture(32);
    WorldDrawables drawables;
    drawables.refresh(*engine);
    drawables.noteInView(0);
    const Rect corner{-1, -1, 3, 3};
    ASSERT_FALSE(drawables.near(*engine, corner).empty());

    // A tile moved from the far corner into view is found there.
    platform::SceneObject& far = *tiles_->child(32 * 32 - 1);
    far.setPosition({0.5f, 0.5f, 0});
    drawables.refresh(*engine);
    expectFindsAllThatReach(drawables, corner, "after a move");
    expectPlacedWhereTheyStand(drawables, "after a move");
    // The whole grid moved and scaled through its parent.
    tiles_->setPosition({100, 0, 0});
    drawables.refresh(*engine);
    expectFindsAllThatReach(drawables, {110, 10, 3, 3}, "after the parent moved");
    expectPlacedWhereTheyStand(drawables, "after the parent moved");
    tiles_->setLocalScale({1, 1.5f, 1});
    drawables.refresh(*engine);
    expectPlacedWhereTheyStand(drawables, "after the parent was scaled");

    // Hidden, disabled and new drawables leave or join the list, in the engine's order.
    const std::size_t before = drawables.all().size();
    tiles_->child(0)->setActive(false);
    tiles_->child(1)->component<platform::TextLabel3D>().setEnabled(false);
    auto late = engine->createObject("Late");
    const auto& lateSprite = late->addComponent<platform::SpriteRenderer>();
    drawables.refresh(*engine);
    EXPECT_EQ(drawables.all().size(), before - 2 - 1 + 1);
    EXPECT_EQ(drawables.all().back().sprite, &lateSprite);
    expectPlacedWhereTheyStand(drawables, "after the list changed");
    // A drawable with no sprite yet has no known extent: it is looked at wherever the view is.
    const std::vector<std::uint32_t> found = drawables.near(*engine, {110, 10, 3, 3});
    EXPECT_EQ(found.back(), drawables.all().size() - 1);

    // After a frame that showed most of the world, a move makes no new grid: every drawable
    // is looked at, which is right for any view.
    drawables.noteInView(drawables.all().size());
    tiles_->setPosition({0, 0, 0});
    EXPECT_EQ(drawables.near(*engine, {1, 1, 2, 2}).size(), drawables.all().size());
}

TEST_F(WorldDrawablesTest, FollowsEveryRootItsDrawablesStandUnder) {
    // Two pictures made turn about, each tile with a border of its own under it, so that
    // neighbouring drawables stand under parents of different depths and different roots.
    platform::ObjectRef pictures[2] = {engine->createObject("Left"), engine->createObject("Right")};
    platform::ObjectRef grids[2] = {engine->createObject("Grid", pictures[0]),
                                    engine->createObject("Grid", pictures[1])};
    for (int i = 0; i < 6; ++i) {
        for (int side = 0; side < 2; ++side) {
            auto tile = engine->createObject("Tile", grids[side]);
            tile->setPosition({static_cast<float>(i + 10 * side), 0, 0});
            tile->addComponent<platform::SpriteRenderer>().sprite = square_;
            auto border = engine->createObject("Border", tile);
            border->addComponent<platform::SpriteRenderer>().sprite = square_;
        }
    }
    WorldDrawables drawables;
    drawables.refresh(*engine);
    ASSERT_EQ(drawables.all().size(), 2u * 6 * 2);
    struct Case {
        const char* name;
        platform::ObjectRef moved;
        platform::Vec3 to;
    };
    const Case cases[] = {
        {"the left picture moved", pictures[0], {0, 5, 0}},
        {"the right picture moved", pictures[1], {0, -5, 0}},
        {"a right tile moved", grids[1]->child(3), {30, 30, 0}},
        {"a left border moved", grids[0]->child(2)->child(0), {-4, 2, 0}},
    };
    for (const Case& c : cases) {
        c.moved->setPosition(c.to);
        drawables.refresh(*engine);
        expectPlacedWhereTheyStand(drawables, c.name);
    }
}

}  // namespace
