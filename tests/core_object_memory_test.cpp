// What keeps an object small holds what it stands for: handles packed into eight bytes, names
// by number, children kept by the engine and components walked in their object's block.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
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

// Outside the components, since the last entries are written by their destructors. Every Farewell
// writes here, copies and those made on the stack included, so a test clears it before the part it
// checks.
std::vector<std::string> farewells;

// Says when its callbacks run and when it is destroyed, by its label.
class Farewell : public platform::ComponentOf<Farewell> {
public:
    explicit Farewell(std::string name) : label(std::move(name)) {}
    // A copy keeps the label, so the parts of an instantiated prefab are told apart from each
    // other but not from their originals.
    Farewell(const Farewell&) = default;
    ~Farewell() override { farewells.push_back(label + " gone"); }
    std::string label;

private:
    void onDestroy() override { farewells.push_back(label + " destroyed"); }
};

class ObjectMemoryTest : public EngineFixture {
protected:
    // Cleared before each test, as components of an earlier one may have written while their
    // engine was taken down.
    ObjectMemoryTest() { farewells.clear(); }

    // Only for objects that hold nothing but Farewells: the cast to a reference throws
    // std::bad_cast on any other component.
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
    // The largest slot beside the smallest id, and the reverse, show that neither part spills into
    // the bits of the other; both at their largest show that all the bits are there.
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
    // A second pass, after all the names exist: a text moved or overwritten while the list grew
    // would show here. Asking for the text again must give the name already made, not a new
    // number.
    for (int i = 0; i < 3000; ++i) {
        const std::string text = "memory test name " + std::to_string(i);
        ASSERT_EQ(made[static_cast<std::size_t>(i)].str(), text);
        ASSERT_EQ(Name(text), made[static_cast<std::size_t>(i)]);
    }
    // Without this, names that all compared equal would pass the loop above.
    EXPECT_FALSE(made[0] == made[1]);
}

TEST_F(ObjectMemoryTest, AReusedSlotStartsWithoutTheChildrenOfItsLastObject) {
    ObjectRef parent = engine->createObject("parent");
    engine->createObject("first", parent);
    engine->createObject("second", parent);
    const std::uint32_t slot = parent.slot();
    // Only the parent is destroyed by hand; its two children go with it, so three slots come free.
    engine->destroy(parent);
    frames(1);
    // The children's slots were freed after the parent's, so the newest takes the parent's
    // last; make objects until one has it.
    ObjectRef reused = engine->createObject("reused");
    // With the object made above, at most three are made, one for each slot that came free.
    for (int i = 0; i < 2 && reused.slot() != slot; ++i) {
        reused = engine->createObject("reused");
    }
    // On any other slot the checks below would say nothing about reuse, so the test stops here.
    ASSERT_EQ(reused.slot(), slot);
    EXPECT_EQ(reused->childCount(), 0u);
    EXPECT_TRUE(reused->children().empty());
    ObjectRef child = engine->createObject("child", reused);
    EXPECT_EQ(reused->children(), (std::vector<ObjectRef>{child}));
}

TEST_F(ObjectMemoryTest, AChildListStaysWhereItIsWhileOtherObjectsGainChildren) {
    ObjectRef parent = engine->createObject("parent");
    ObjectRef child = engine->createObject("child", parent);
    // Held by reference on purpose: the checks below read the same list after the others have
    // grown, which a copy would not show.
    const std::vector<ObjectRef>& children = parent->children();
    for (int i = 0; i < 500; ++i) {
        // The inner call makes the parent, the outer one its child: 1000 objects, of which 500
        // gain their first child.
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
    // Read before the prefab exists, so that the comparison at the end covers the template, its
    // copy and the components added later.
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
    // Stops before the indexing below could run past a list that is too short.
    ASSERT_EQ(parts.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(dynamic_cast<const Farewell&>(*parts[i]).label, order[i]) << i;
        EXPECT_EQ(parts[i]->object(), copy);
    }
    EXPECT_EQ(dynamic_cast<const Farewell&>(*parts.back()).label, "e");
    // With several of one type on the object, the lookup gives the first, which here is a copied
    // one.
    EXPECT_EQ(copy->component<Farewell>().label, "a");
    // Adding to the copy leaves the template's own list at two.
    EXPECT_EQ(labelsOf(*prefab), (std::vector<std::string>{"a", "b"}));

    engine->destroy(copy);
    frames(1);
    // All the callbacks come before the first destructor, so during onDestroy the object's other
    // components still exist. Both rounds go in list order, copied ones before added ones.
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

TEST_F(ObjectMemoryTest, AComponentFindsItsObjectWhereverItIsKept) {
    ObjectRef made = engine->createObject("made");
    auto& added = made->addComponent<Farewell>("added");
    ObjectRef prefab = engine->createTemplate("prefab");
    prefab->addComponent<Farewell>("first");
    prefab->addComponent<Farewell>("second");
    ObjectRef copy = engine->instantiate(prefab, {});
    auto& addedToCopy = copy->addComponent<Farewell>("added to the copy");
    const Farewell alone("alone");
    // Copied from a component that sits on an object, yet on none itself: the link to the object
    // must not come along with the copy.
    const Farewell copyOfAdded(added);

    // The component is held by reference, since a copy in the table would belong to no object and
    // every case would read as the last two do.
    struct Case {
        const char* what;
        const platform::Component& component;
        ObjectRef object;
    };
    const Case cases[] = {
        {"added to an object made on its own", added, made},
        {"copied first", *copy->components()[0], copy},
        {"copied after another", *copy->components()[1], copy},
        {"added to a copy", addedToCopy, copy},
        {"of the template", *prefab->components()[1], prefab},
        {"made alone", alone, ObjectRef()},
        {"a copy of one on an object", copyOfAdded, ObjectRef()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.component.object(), c.object);
        // For a component on no object, object() compares equal to an empty handle, while
        // sceneObject(), which returns a reference, has nothing to give and throws.
        if (c.object == nullptr) {
            EXPECT_THROW(c.component.sceneObject(), platform::MissingReferenceError);
            EXPECT_FALSE(c.component.isActiveAndEnabled());
        } else {
            EXPECT_EQ(&c.component.sceneObject(), c.object.get());
        }
    }
}

// A class whose first base is not Component would have the room kept in front of it written
// over where its other base lies: adding one is refused, and the object stays as it was.
struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
// The order of the bases is what matters: Listener has virtual functions and data and comes first,
// so the Component part starts further in than the whole object does.
class ListenerFirst : public Listener, public platform::ComponentOf<ListenerFirst> {};

TEST_F(ObjectMemoryTest, AComponentWhoseFirstBaseIsAnotherClassIsRefused) {
    ObjectRef made = engine->createObject("made");
    made->addComponent<Farewell>("kept");
    EXPECT_THROW(made->addComponent<ListenerFirst>(), std::logic_error);
    // The refused add must leave no half-made entry in the list.
    EXPECT_EQ(labelsOf(*made), std::vector<std::string>{"kept"});
}

// Pure data, as most of an object's components are.
class Plain : public platform::ComponentOf<Plain> {
public:
    static constexpr bool kPerFrame = false;
    // Numbered in the order of adding, so that a lost, doubled or misplaced component shows.
    int value = 0;
};

TEST_F(ObjectMemoryTest, AnObjectCountsUpTo255ComponentsCopiedAndAsManyAdded) {
    constexpr std::size_t kMost = platform::ComponentStore::kMaxCount;
    ObjectRef prefab = engine->createTemplate("prefab");
    for (std::size_t i = 0; i < kMost; ++i) {
        prefab->addComponent<Plain>().value = static_cast<int>(i);
    }
    // The prefab is full at kMost, so one more is refused; its count is checked again below.
    EXPECT_THROW(prefab->addComponent<Plain>(), platform::IndexOutOfRangeError);
    ObjectRef copy = engine->instantiate(prefab, {});
    // Accepted although the copy already has kMost: added components are counted apart from copied
    // ones. Its value carries on the numbering, with kMost following kMost - 1.
    copy->addComponent<Plain>().value = static_cast<int>(kMost);
    // A copy of that copy would have more than its count holds copied: refused whole.
    EXPECT_THROW(engine->instantiate(copy, {}), platform::IndexOutOfRangeError);

    struct Case {
        ObjectRef object;
        std::size_t count;
    };
    // The prefab must read 0 to kMost - 1 and the copy 0 to kMost, which also shows that the two
    // refusals changed neither.
    for (const Case& c : {Case{prefab, kMost}, Case{copy, kMost + 1}}) {
        SCOPED_TRACE(c.object->name());
        ASSERT_EQ(c.object->components().size(), c.count);
        int expected = 0;
        for (const auto& component : c.object->components()) {
            EXPECT_EQ(dynamic_cast<const Plain&>(*component).value, expected++);
            EXPECT_EQ(component->object(), c.object);
        }
    }
}

TEST_F(ObjectMemoryTest, AScaleOtherThanOneIsKeptCopiedAndForgottenWithItsObject) {
    const platform::Vec3 one{1, 1, 1};
    ObjectRef parent = engine->createObject("parent");
    parent->setLocalScale({2, 3, 1});
    ObjectRef child = engine->createObject("child", parent);
    // The local scale is the child's own and stays at one; the parent's (2, 3, 1) shows only in
    // the world scale.
    EXPECT_EQ(child->localScale(), one);
    EXPECT_EQ(child->lossyScale(), (platform::Vec3{2, 3, 1}));
    // Moved out with its world scale kept, the child takes its parent's.
    child->setParent(nullptr);
    EXPECT_EQ(child->localScale(), (platform::Vec3{2, 3, 1}));
    ObjectRef copy = engine->instantiate(parent, {});
    EXPECT_EQ(copy->localScale(), (platform::Vec3{2, 3, 1}));
    // Back to one on the original, after the copy was made: a scale shared between the two would
    // change the copy as well.
    parent->setLocalScale(one);
    EXPECT_EQ(parent->localScale(), one);
    EXPECT_EQ(copy->localScale(), (platform::Vec3{2, 3, 1})) << "the copy keeps its own";

    const std::uint32_t slot = copy.slot();
    engine->destroy(copy);
    frames(1);
    ObjectRef reused = engine->createObject("reused");
    // The copy's slot was the last to come free, so the next object gets it. Without that, the
    // scale check below would prove nothing about what the slot held before.
    ASSERT_EQ(reused.slot(), slot);
    EXPECT_EQ(reused->localScale(), one) << "a slot's next object starts unscaled";
}

TEST_F(ObjectMemoryTest, EnginesAliveTogetherEachKeepTheirObjects) {
    // Held by address: a handle resolves in the engine that runs (the newest).
    std::vector<const platform::Engine*> owners{engine.get()};
    std::vector<const platform::SceneObject*> objects{engine->createObject("the test's").get()};
    std::vector<std::unique_ptr<platform::Engine>> engines;
    const auto makeEngine = [&] {
        engines.push_back(std::make_unique<platform::Engine>(*services, resources));
        owners.push_back(engines.back().get());
        // Turned into an address at once, while this engine is the newest; after the next one is
        // made the handle would be looked up there.
        objects.push_back(engines.back()->createObject("object").get());
    };
    for (int i = 0; i < 4; ++i) {
        makeEngine();
    }
    // The last two dropped (as engines end, newest first): the next made take their numbers.
    for (int i = 0; i < 2; ++i) {
        // All three lists shrink together, which keeps the indexes matched and drops the addresses
        // that have just become invalid.
        engines.pop_back();
        owners.pop_back();
        objects.pop_back();
    }
    makeEngine();
    // The test's engine, four more, less two, plus one.
    ASSERT_EQ(objects.size(), 4u);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(objects[i], nullptr);
        // Found from the object itself, so an older engine's object must still name its own engine
        // while newer ones are alive.
        EXPECT_EQ(&objects[i]->engine(), owners[i]);
        EXPECT_EQ(objects[i]->name(), i == 0 ? "the test's" : "object");
    }
    // Taken down one by one from the back, newest first, since the order in which a vector
    // destroys its elements is not fixed.
    while (!engines.empty()) {
        engines.pop_back();
    }
}

}  // namespace
