// What keeps an object small holds what it stands for: handles packed into eight bytes, names
// by number, children kept by the engine and components walked in their object's block.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/block_pool.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/name.hpp"
#include "support/engine_fixture.hpp"

using platform::Name;
using platform::ObjectRef;

namespace {

std::vector<std::string> farewells;

// Says when its callbacks run and when it is destroyed, by its label.
class Farewell : public platform::ComponentOf<Farewell> {
public:
    explicit Farewell(std::string name) : label(std::move(name)) {}
    Farewell(const Farewell&) = default;
    ~Farewell() override { farewells.push_back(label + " gone"); }
    std::string label;

private:
    void onDestroy() override { farewells.push_back(label + " destroyed"); }
};

class ObjectMemoryTest : public EngineFixture {
protected:
    ObjectMemoryTest() { farewells.clear(); }

    static std::vector<std::string> labelsOf(const platform::SceneObject& object) {
        std::vector<std::string> labels;
        for (const auto& component : object.components()) {
            labels.push_back(dynamic_cast<const Farewell&>(*component).label);
        }
        return labels;
    }
};

TEST(ObjectRefTest, ASlotAndAnIdComeBackWholeFromEightBytes) {
    static_assert(sizeof(ObjectRef) == 8);
    struct Case {
        std::uint32_t slot;
        std::uint64_t id;
    };
    const Case cases[] = {
        {0, 1},
        {ObjectRef::kSlots - 1, 1},
        {0, ObjectRef::kIds - 1},
        {ObjectRef::kSlots - 1, ObjectRef::kIds - 1},
        {0x00a5a5a5, 0x5a5a5a5a5a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot) + " id " + std::to_string(c.id));
        const ObjectRef ref(c.slot, c.id);
        EXPECT_EQ(ref.slot(), c.slot);
        EXPECT_EQ(ref.id(), c.id);
    }
}

TEST(NameTest, TextsKeepTheirNumberAcrossManyPagesOfNames) {
    EXPECT_EQ(Name().str(), "");
    EXPECT_EQ(Name(""), Name());
    // Enough names to fill several of the list's pages, each asked for twice.
    std::vector<Name> made;
    for (int i = 0; i < 3000; ++i) {
        made.emplace_back("memory test name " + std::to_string(i));
    }
    for (int i = 0; i < 3000; ++i) {
        const std::string text = "memory test name " + std::to_string(i);
        ASSERT_EQ(made[static_cast<std::size_t>(i)].str(), text);
        ASSERT_EQ(Name(text), made[static_cast<std::size_t>(i)]);
    }
    EXPECT_FALSE(made[0] == made[1]);
}

TEST_F(ObjectMemoryTest, AReusedSlotStartsWithoutTheChildrenOfItsLastObject) {
    ObjectRef parent = engine->createObject("parent");
    engine->createObject("first", parent);
    engine->createObject("second", parent);
    const std::uint32_t slot = parent.slot();
    engine->destroy(parent);
    frames(1);
    // The children's slots were freed after the parent's, so the newest takes the parent's
    // last; make objects until one has it.
    ObjectRef reused = engine->createObject("reused");
    for (int i = 0; i < 2 && reused.slot() != slot; ++i) {
        reused = engine->createObject("reused");
    }
    ASSERT_EQ(reused.slot(), slot);
    EXPECT_EQ(reused->childCount(), 0u);
    EXPECT_TRUE(reused->children().empty());
    ObjectRef child = engine->createObject("child", reused);
    EXPECT_EQ(reused->children(), (std::vector<ObjectRef>{child}));
}

TEST_F(ObjectMemoryTest, AChildListStaysWhereItIsWhileOtherObjectsGainChildren) {
    ObjectRef parent = engine->createObject("parent");
    ObjectRef child = engine->createObject("child", parent);
    const std::vector<ObjectRef>& children = parent->children();
    for (int i = 0; i < 500; ++i) {
        engine->createObject("leaf", engine->createObject("branch"));
    }
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0], child);
    // Moving the child away empties the list, which stays the parent's.
    child->setParent(nullptr);
    EXPECT_EQ(parent->childCount(), 0u);
    EXPECT_THROW(parent->child(0), platform::IndexOutOfRangeError);
}

TEST_F(ObjectMemoryTest, ComponentsCopiedAndAddedAreListedInOrderAndAllGoAway) {
    const std::size_t poolBefore = platform::blockPoolUse().blockBytes;
    ObjectRef prefab = engine->createTemplate("prefab");
    prefab->addComponent<Farewell>("a");
    prefab->addComponent<Farewell>("b");
    ObjectRef copy = engine->instantiate(prefab, {});
    // Three more than the copy brought: its added list grows twice.
    for (const char* label : {"c", "d", "e"}) {
        copy->addComponent<Farewell>(label);
    }
    const std::vector<std::string> order{"a", "b", "c", "d", "e"};
    EXPECT_EQ(labelsOf(*copy), order);
    const platform::ComponentList parts = copy->components();
    ASSERT_EQ(parts.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(dynamic_cast<const Farewell&>(*parts[i]).label, order[i]) << i;
        EXPECT_EQ(parts[i]->object(), copy);
    }
    EXPECT_EQ(dynamic_cast<const Farewell&>(*parts.back()).label, "e");
    EXPECT_EQ(copy->component<Farewell>().label, "a");
    EXPECT_EQ(labelsOf(*prefab), (std::vector<std::string>{"a", "b"}));

    engine->destroy(copy);
    frames(1);
    EXPECT_EQ(farewells, (std::vector<std::string>{"a destroyed", "b destroyed", "c destroyed",
                                                   "d destroyed", "e destroyed", "a gone", "b gone",
                                                   "c gone", "d gone", "e gone"}));
    farewells.clear();
    engine->destroy(prefab);
    frames(1);
    EXPECT_EQ(farewells, (std::vector<std::string>{"a gone", "b gone"}))
        << "a template's components get no callbacks";
    EXPECT_EQ(platform::blockPoolUse().blockBytes, poolBefore) << "every block is given back";
}

}  // namespace
