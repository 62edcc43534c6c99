// The engine finds the hit area under a point through its grid of hit areas; what it finds must
// be what a walk over every enabled area finds (the nearest, of equals the first listed), however
// the areas were made, moved, scaled, resized, hidden or destroyed since the grid was binned.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/hit_area.hpp"
#include "support/engine_fixture.hpp"

namespace {

using platform::HitArea;
using platform::InputEvents;
using platform::ObjectRef;
using platform::Vec2;
using TouchKind = platform::InputEvents::TouchKind;

class HitAreaGridTest : public EngineFixture {
protected:
    // Every enabled area in the engine's order, the nearest kept: the rule the grid must keep.
    HitArea* walkedTopmost(Vec2 at) const {
        HitArea* best = nullptr;
        float bestZ = 0;
        engine->hitAreas().forEach([&](HitArea& area) {
            const float z = area.sceneObject().position().z;
            if (area.contains(at) && (best == nullptr || z < bestZ)) {
                best = &area;
                bestZ = z;
            }
        });
        return best;
    }
    // Points over the whole field, on tile edges and corners too.
    void expectSameEverywhere(const char* when) {
        int hits = 0;
        for (float x = -3; x <= 43; x += 0.25f) {
            for (float y = -3; y <= 23; y += 0.25f) {
                HitArea* walked = walkedTopmost({x, y});
                HitArea* found = HitArea::topmostAt(*engine, {x, y}).get();
                ASSERT_EQ(found, walked) << when << " at " << x << ", " << y;
                hits += walked != nullptr ? 1 : 0;
            }
        }
        EXPECT_GT(hits, 1000) << when;
    }
    ObjectRef area(ObjectRef parent, float x, float y, float z) {
        ObjectRef made = engine->createObject("area", parent);
        made->setLocalPosition({x, y, z});
        made->addComponent<HitArea>();
        return made;
    }
};

TEST_F(HitAreaGridTest, FindsWhatAWalkOverEveryAreaFinds) {
    // A 40 x 20 grid of one-unit tiles touching at their edges, half of them at one depth so
    // that ties fall to the engine's order, and a few larger areas across them.
    ObjectRef tiles = engine->createObject("tiles");
    std::vector<ObjectRef> made;
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 20; ++y) {
            made.push_back(area(tiles, static_cast<float>(x), static_cast<float>(y),
                                (x + y) % 2 == 0 ? 0.0f : static_cast<float>(x % 3)));
        }
    }
    ObjectRef wide = area(nullptr, 20, 10, 1);
    wide->component<HitArea>().setSize({30, 12});
    expectSameEverywhere("as made");

    // A few changes leave the grid binned, the changed areas loose; many bin it again.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> any(0, made.size() - 1);
    for (const int changes : {2, 20}) {
        for (int i = 0; i < 2 * changes; ++i) {
            made[any(random)]->setLocalPosition({static_cast<float>(i % 37) + 0.5f, 7.25f, -1});
        }
        for (int i = 0; i < changes; ++i) {
            made[any(random)]->setLocalScale({3, 0.5f, 1});
            made[any(random)]->component<HitArea>().setCenter({0.75f, -0.25f});
            made[any(random)]->setActive(false);
            engine->destroy(made[any(random)]);
        }
        frames(1);
        std::erase_if(made, [](const ObjectRef& object) { return object.get() == nullptr; });
        any = std::uniform_int_distribution<std::size_t>(0, made.size() - 1);
        area(nullptr, 5.5f, 5.5f, -2)->component<HitArea>().setSize({4, 4});
        expectSameEverywhere("after moves, scales, resizes, hiding and destruction");
    }

    // The parent scaled and moved: every tile under it has moved.
    tiles->setLocalScale({0.5f, 1.5f, 1});
    tiles->setLocalPosition({3, -1, 0});
    expectSameEverywhere("with the parent scaled and moved");

    ObjectRef elsewhere = engine->createObject("elsewhere");
    wide->setParent(elsewhere);
    elsewhere->setLocalPosition({-10, 4, 0});
    for (const ObjectRef& object : made) {
        object->setActive(true);
    }
    expectSameEverywhere("with an area re-parented and hidden ones back");
}

// Press and pointer-over reach the world only while a finger is down: a pointer left where a
// finger was lifted reaches nothing.
class PointerOverTest : public EngineFixture {
protected:
    class Counter : public platform::ComponentOf<Counter> {
    public:
        int overs = 0;

    private:
        void onPointerOver() override { ++overs; }
    };
};

TEST_F(PointerOverTest, NoFingerDownNoPointerOver) {
    auto camera = engine->createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->setPosition({0, 0, -10});
    camera->addComponent<platform::Camera>().orthographicSize = 5;
    auto target = engine->createObject("target");
    target->addComponent<HitArea>();
    Counter& counter = target->addComponent<Counter>();

    InputEvents down;
    down.touches.push_back({TouchKind::Down, 1, {270, 480}});
    frame(down);
    frames(1);
    InputEvents up;
    up.touches.push_back({TouchKind::Up, 1, {270, 480}});
    frame(up);
    EXPECT_EQ(counter.overs, 3) << "down, held, and the frame it is lifted in";
    frames(5);
    InputEvents hover;
    hover.pointerMoved = true;
    hover.pointer = {271, 481};
    frame(hover);
    EXPECT_EQ(counter.overs, 3);
}

// An area's centre and size are kept apart from it, by number, shared by every area given the
// same ones: each reads back what it was given, copies of a template keep it, and an area
// given another shape leaves the others as they were.
TEST_F(HitAreaGridTest, AnAreaKeepsTheCentreAndSizeItWasGiven) {
    struct Case {
        const char* name;
        Vec2 center;
        Vec2 size;
        Vec2 inside;
        Vec2 outside;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases{
        {"the unit square", {0, 0}, {1, 1}, {0.4f, -0.4f}, {0.6f, 0}},
        {"moved off the origin", {0.75f, -0.25f}, {1, 1}, {1.2f, -0.7f}, {-0.4f, 0}},
        {"wide and flat", {0, 0}, {30, 0.5f}, {14.5f, 0.2f}, {0, 0.3f}},
        {"mirrored", {2, 0}, {-4, -2}, {3.5f, 0.9f}, {0, 1.1f}},
        {"not a number wide", {0, 0}, {nan, 1}, {nan, nan}, {0, 0}},
    };
    const auto same = [](Vec2 a, Vec2 b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    ObjectRef untouched = area(nullptr, 100, 100, 0);
    std::vector<ObjectRef> given;
    for (const Case& c : cases) {
        ObjectRef made = area(nullptr, 0, 0, 0);
        HitArea& shaped = made->component<HitArea>();
        shaped.setCenter(c.center);
        shaped.setSize(c.size);
        given.push_back(made);

        ObjectRef original = engine->createTemplate("shaped");
        HitArea& kept = original->addComponent<HitArea>();
        kept.setSize(c.size);
        kept.setCenter(c.center);
        ObjectRef copy = engine->instantiate(original, {0, 0, 0});
        for (const HitArea* read : {&shaped, &copy->component<HitArea>()}) {
            EXPECT_TRUE(same(read->center(), c.center)) << c.name;
            EXPECT_TRUE(same(read->size(), c.size)) << c.name;
        }
        if (!std::isnan(c.inside.x)) {
            EXPECT_TRUE(shaped.contains(c.inside)) << c.name;
            EXPECT_FALSE(shaped.contains(c.outside)) << c.name;
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(same(given[i]->component<HitArea>().size(), cases[i].size))
            << cases[i].name << " after the others were given theirs";
    }
    EXPECT_TRUE(same(untouched->component<HitArea>().center(), {0, 0}));
    EXPECT_TRUE(same(untouched->component<HitArea>().size(), {1, 1}));
}

}  // namespace
