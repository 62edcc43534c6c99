/*
 * Runs a real engine frame by frame and checks when components are called, how the object tree
 * behaves, what templates copy and what a scene load leaves behind. Recorder components write each
 * callback they receive into one shared journal, and most expectations compare that journal with
 * the exact sequence expected. Changes are made either between frames or from inside a callback
 * through Stepper and TreeChanger, because the engine must cope with a tree that changes while it
 * walks it. Destruction and scene loads are put off, so a test has to run a frame before it can
 * see their effect.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/block_pool.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "support/engine_fixture.hpp"

using platform::Engine;
using platform::InputEvents;
using platform::ObjectRef;
using platform::Vec3;

namespace {

// Shared by every recorder in the program, so a test that expects an exact sequence must start
// from an empty journal.
std::vector<std::string> journal;

// Writes every callback it receives into the journal.
class Recorder : public platform::ComponentOf<Recorder> {
public:
    // The label, not the object's name, goes into the journal, and it is copied along with the
    // component when a template is instantiated.
    explicit Recorder(std::string name = "r") : label(std::move(name)) {}
    std::string label;
    bool throwInUpdate = false;

private:
    void note(const char* what) { journal.push_back(label + "." + what); }
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        note("update");
        // Thrown after the note, so the journal still counts an update that failed.
        if (throwInUpdate) {
            throw std::runtime_error("boom");
        }
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
};

class EngineTest : public EngineFixture {
protected:
    // Drops whatever the previous test left, including callbacks from its engine being torn down.
    EngineTest() { journal.clear(); }

    // The object and its recorder share the label, and with no parent the object stands at the top
    // of the scene.
    Recorder& addRecorder(const std::string& label, ObjectRef parent = nullptr) {
        ObjectRef object = engine->createObject(label, parent);
        return object->addComponent<Recorder>(label);
    }
};

// Start comes once, before the first update, and is not repeated when the object is hidden and
// shown again. An object marked for destruction still gets its update in that last frame, and only
// then disable and destroy.
TEST_F(EngineTest, CallbacksFollowTheFrameOrder) {
    Recorder& recorder = addRecorder("a");
    frames(2);
    recorder.sceneObject().setActive(false);
    recorder.sceneObject().setActive(true);
    engine->destroy(recorder.object());
    EXPECT_TRUE(recorder.object()) << "destruction waits for the end of the frame";
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update",
                                                 "a.update", "a.disable", "a.enable", "a.update",
                                                 "a.disable", "a.destroy"}));
}

// A child made under an inactive parent hears nothing, not even awake, until the parent is shown;
// then the whole opening sequence runs in its normal order.
TEST_F(EngineTest, InactiveParentHoldsBackAwakeUntilActivated) {
    ObjectRef parent = engine->createObject("parent");
    parent->setActive(false);
    Recorder& child = addRecorder("child", parent);
    frames(1);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.sceneObject().activeInHierarchy());
    parent->setActive(true);
    frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.awake", "child.enable", "child.start",
                                                 "child.update"}));
}

TEST_F(EngineTest, ParentingIntoItselfOrADescendantIsRefusedAndChangesNothing) {
    ObjectRef top = engine->createObject("top");
    ObjectRef middle = engine->createObject("middle", top);
    ObjectRef bottom = engine->createObject("bottom", middle);
    bottom->setPosition({3, 4, 0});
    // The three refusals cover the object itself, its child and its grandchild, so the check has
    // to climb the whole chain of parents.
    for (const ObjectRef& loop : {top, middle, bottom}) {
        EXPECT_THROW(top->setParent(loop), platform::HierarchyCycleError) << loop->name();
    }
    EXPECT_EQ(top->parent(), ObjectRef());
    EXPECT_EQ(top->childCount(), 1u);
    EXPECT_EQ(bottom->parent(), middle);
    EXPECT_TRUE(bottom->activeInHierarchy());
    EXPECT_EQ(bottom->position(), (Vec3{3, 4, 0}));
    // With middle cut loose, bottom is no longer below top, so the parent refused a moment ago is
    // now allowed. The refusal depends on the present tree and leaves no mark behind.
    middle->setParent(nullptr);
    top->setParent(bottom);
    EXPECT_EQ(top->parent(), bottom);
}

TEST_F(EngineTest, AnExceptionEndsOnlyThatCallbackWithOneLogLine) {
    Recorder& failing = addRecorder("bad");
    failing.throwInUpdate = true;
    addRecorder("good");
    frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "good.update"), 2);
    // A component that throws is not switched off: it is called again in the next frame, and each
    // throw adds its own log line, two frames giving two lines.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "bad.update"), 2);
    ASSERT_EQ(logLines().size(), 2u);
    EXPECT_NE(logLines()[0].find("runtime_error: boom"), std::string::npos) << logLines()[0];
    EXPECT_NE(logLines()[0].find("Recorder.update"), std::string::npos) << logLines()[0];
}

TEST_F(EngineTest, PauseAndResumeReachActiveComponents) {
    addRecorder("a");
    frames(1);
    journal.clear();
    InputEvents events;
    // Both changes arrive in one frame and must be passed on in their order, before that frame's
    // update, and neither may cancel the other.
    events.pauses = {true, false};
    frame(events);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.pause", "a.resume", "a.update"}));
}

// Runs what it is given in its per-frame step.
class Stepper : public platform::ComponentOf<Stepper> {
public:
    // Has to be set before a frame runs, since calling an empty std::function throws. A step may
    // replace itself while it runs.
    std::function<void()> step;

private:
    void update() override { step(); }
};

TEST_F(EngineTest, UpdatesGoInObjectOrderAndSeeChangesMadeInTheSameStep) {
    addRecorder("first");
    Recorder& gone = addRecorder("gone");
    Recorder& last = addRecorder("last");
    engine->destroy(gone.object());
    frames(1);
    // The newcomer takes the freed place in the object table, before "last".
    Recorder& newcomer = addRecorder("newcomer");
    ObjectRef stepper = engine->createObject("stepper");
    auto& steps = stepper->addComponent<Stepper>();
    steps.step = [] {};
    Recorder& hidden = addRecorder("hidden");
    Recorder& disabled = addRecorder("disabled");
    frames(1);
    // The rest of the test relies on this: the newcomer was made last but sits earlier in the
    // table, so its update coming before that of "last" shows that slots set the order, not age.
    ASSERT_LT(newcomer.object().slot(), last.object().slot());
    journal.clear();
    // The stepper's turn comes after "last" and before "hidden" and "disabled", so those two lose
    // their update in this very frame. The object made here is woken at once in the journal but
    // gets no update until the next frame, after its start. The step replaces itself in its last
    // statement, because the assignment destroys the closure being run.
    steps.step = [&] {
        hidden.sceneObject().setActive(false);
        disabled.setEnabled(false);
        addRecorder("late");
        steps.step = [] {};
    };
    frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"first.update", "newcomer.update", "last.update",
                                                 "hidden.disable", "disabled.disable", "late.awake",
                                                 "late.enable", "late.start", "first.update",
                                                 "newcomer.update", "last.update", "late.update"}));
}

TEST_F(EngineTest, ALoadAskedForBeforeTheDrawIsDrawnInThatFrame) {
    engine->setBuildList(
        {[](platform::Engine& e) { e.createObject("menu"); },
         [](platform::Engine& e) { e.createObject("colouring")->addComponent<Recorder>("c"); }});
    // The scene index at each draw, one entry a frame. Four frames give 0, 1, 1, 0: the load asked
    // for in an update is drawn in the same frame, while the one asked for during the third draw
    // shows only in the fourth.
    std::vector<int> drawn;
    engine->addDrawPass(0, [&](platform::Engine& e) {
        drawn.push_back(e.activeSceneIndex());
        if (drawn.size() == 3) {
            e.loadScene(0);  // while drawing: carried out at the next frame's step 2
        }
    });
    engine->loadScene(0);
    frames(1);
    ObjectRef opener = engine->createObject("opener");
    // Asked for from inside an update, so the object whose callback is running belongs to the
    // scene about to be replaced.
    opener->addComponent<Stepper>().step = [&] { engine->loadScene(1); };
    frames(1);
    EXPECT_TRUE(opener == nullptr) << "the old scene went with the load";
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.enable", "c.start"}))
        << "the new scene starts before it is drawn";
    // In the first of these frames the component gets its only update. In the second the load
    // comes before the updates, so it hears disable and destroy with no further update.
    frames(2);
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(journal, (std::vector<std::string>{"c.awake", "c.enable", "c.start", "c.update",
                                                 "c.disable", "c.destroy"}));
}

TEST_F(EngineTest, DestroyedObjectsHandlesTurnToNone) {
    ObjectRef parent = engine->createObject("parent");
    ObjectRef child = engine->createObject("child", parent);
    // A component handle is made from the object's handle and the component, and turns to none
    // together with the object.
    platform::Ref<Recorder> component(child, &child->addComponent<Recorder>("child"));
    engine->destroy(parent);
    frames(1);
    EXPECT_TRUE(parent == nullptr);
    EXPECT_TRUE(child == nullptr);
    EXPECT_TRUE(component == nullptr);
    // Comparing with nullptr is the way to ask whether a handle still names something; reaching
    // through a dead one throws and never touches the freed object.
    EXPECT_THROW(child->name(), platform::MissingReferenceError);
    EXPECT_THROW((void)component->label, platform::MissingReferenceError);
    // The slot is reused, but the old handle still names nothing.
    ObjectRef reused = engine->createObject("new");
    // Two slots were freed, and either may be taken first, so the test accepts both.
    EXPECT_EQ(reused.slot() == parent.slot() || reused.slot() == child.slot(), true);
    EXPECT_TRUE(parent == nullptr && child == nullptr);
}

TEST_F(EngineTest, HierarchyKeepsWorldPositionOnReparentAndChecksChildIndex) {
    ObjectRef a = engine->createObject("a");
    a->setPosition({10, 0, 0});
    a->setLocalScale({2, 2, 1});
    ObjectRef b = engine->createObject("b");
    b->setPosition({14, 6, 0});
    b->setParent(a);
    // The world position is kept by working out a new local one: (14 - 10) / 2 = 2 and (6 - 0) / 2
    // = 3. The world scale stays 1 in the same way, under a parent scaled by 2.
    EXPECT_EQ(b->localPosition(), (Vec3{2, 3, 0}));
    EXPECT_EQ(b->position(), (Vec3{14, 6, 0}));
    EXPECT_EQ(b->lossyScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(a->child(0), b);
    EXPECT_THROW(a->child(1), platform::IndexOutOfRangeError);
    a->setPosition({0, 0, 0});
    // Once attached, the local position is what stays fixed: 0 + 2 * 2 = 4 and 0 + 3 * 2 = 6.
    EXPECT_EQ(b->position(), (Vec3{4, 6, 0}));
}

TEST_F(EngineTest, TemplatesCopyDeeplyAndStayOutOfTheScene) {
    ObjectRef prefab = engine->createTemplate("tile");
    prefab->setTag("7");
    prefab->addComponent<Recorder>("copy");
    // A child made under a template belongs to the template, so it stays out of the scene too and
    // is copied with it.
    ObjectRef label = engine->createObject("label", prefab);
    label->setLocalPosition({0, 0.5f, 0});
    frames(1);
    EXPECT_TRUE(journal.empty()) << "a template receives no callbacks";
    EXPECT_TRUE(engine->findWithTag("7").empty());

    ObjectRef copy = engine->instantiate(prefab, {3, 4, 0});
    EXPECT_EQ(copy->position(), (Vec3{3, 4, 0}));
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_EQ(copy->child(0)->name(), "label");
    // The label keeps its offset from the root: 4 + 0.5 = 4.5.
    EXPECT_EQ(copy->child(0)->position(), (Vec3{3, 4.5f, 0}));
    EXPECT_NE(copy->child(0), label);
    EXPECT_EQ(engine->findWithTag("7"), (std::vector<ObjectRef>{copy}));
    EXPECT_EQ(copy->component<Recorder>().label, "copy");
    // Awake and enable run inside instantiate, before any frame; start waits for the next one.
    EXPECT_EQ(journal, (std::vector<std::string>{"copy.awake", "copy.enable"}));
}

// Values of the kinds a copy must carry over: a string too long to sit inside its own object,
// a list and a wide number, in a component bigger than the others.
class Payload : public platform::ComponentOf<Payload> {
public:
    static constexpr bool kPerFrame = false;
    std::string words;
    std::vector<int> numbers;
    double wide = 0;
};

// Numbers are printed with six decimals, so positions that differ by less than that count as equal
// in the tree lines.
std::string describeVec(Vec3 v) {
    return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

// One line per object, depth first: what it is, where it stands under its parent and its
// components in order with their values.
void describeTree(const platform::SceneObject& object, std::vector<std::string>& lines) {
    std::string line =
        object.name() + " tag " + object.tag() + (object.activeSelf() ? " on" : " off") + " at " +
        describeVec(object.localPosition()) + " scale " + describeVec(object.localScale());
    for (const auto& component : object.components()) {
        line += " | " + component->typeName() + (component->enabled() ? "" : " disabled");
        // Uses the language's own cast, so the description does not rest on the engine's component
        // lookup, which is tested elsewhere. For the list only its length is written, not its
        // values.
        if (const auto* payload = dynamic_cast<const Payload*>(component.get())) {
            line += " " + payload->words + " " + std::to_string(payload->numbers.size()) + " " +
                    std::to_string(payload->wide);
        }
        if (const auto* recorder = dynamic_cast<const Recorder*>(component.get())) {
            line += " " + recorder->label;
        }
    }
    lines.push_back(line);
    for (const ObjectRef& child : object.children()) {
        describeTree(*child, lines);
    }
}

// Keeping the lines apart lets a failed comparison show which object differs.
std::vector<std::string> treeLines(const platform::SceneObject& root) {
    std::vector<std::string> lines;
    describeTree(root, lines);
    return lines;
}

TEST_F(EngineTest, CopiesHoldTheSameObjectsComponentsOrderAndValues) {
    // Read before the template exists, so the check at the end covers the template as well as its
    // copy.
    const std::size_t poolBefore = platform::blockPoolUse().blockBytes;
    ObjectRef prefab = engine->createTemplate("root");
    prefab->setTag("3");
    auto& payload = prefab->addComponent<Payload>();
    payload.words = "a sentence long enough to need a block of its own";
    payload.numbers = {1, 2, 3};
    payload.wide = 2.5;
    prefab->addComponent<Recorder>("root");
    // A second component of the same class, switched off, shows that a copy keeps duplicates,
    // their order and their enabled state.
    prefab->addComponent<Payload>().setEnabled(false);
    ObjectRef inner = engine->createObject("inner", prefab);
    inner->setLocalPosition({0, 1, 0});
    inner->setLocalScale({2, 2, 1});
    inner->addComponent<Recorder>("inner");
    engine->createObject("leaf", inner)->addComponent<Payload>().words = "leaf";
    ObjectRef hidden = engine->createObject("hidden", prefab);
    // Hidden objects are copied too, but their components are not woken, so "hidden" is missing
    // from the journal below.
    hidden->setActive(false);
    hidden->addComponent<Recorder>("hidden");

    ObjectRef copy = engine->instantiate(prefab, {3, 4, 0});
    // Instantiate placed the root at (3, 4, 0) while the template stands at the origin; without
    // this the first lines would differ in position.
    copy->setLocalPosition({});
    EXPECT_EQ(treeLines(*copy), treeLines(*prefab));
    EXPECT_EQ(journal, (std::vector<std::string>{"root.awake", "root.enable", "inner.awake",
                                                 "inner.enable"}));

    // The copy's parts are its own, take a component added later and run their steps.
    copy->component<Payload>().numbers.push_back(4);
    EXPECT_EQ(payload.numbers.size(), 3u);
    // Added to an object that came from a copy, so it must live beside the copied components and
    // be released with them when the object goes.
    copy->child(0)->addComponent<Payload>().words = "added";
    journal.clear();
    frames(1);
    // All starts run before the first update, root before its child, so an update can count on
    // every component here having started.
    EXPECT_EQ(journal, (std::vector<std::string>{"root.start", "inner.start", "root.update",
                                                 "inner.update"}));

    engine->destroy(copy);
    engine->destroy(prefab);
    frames(1);
    EXPECT_EQ(platform::blockPoolUse().blockBytes, poolBefore) << "every block is given back";
}

// A component whose size is a multiple of 8 bytes but not of 16.
class Odd : public platform::ComponentOf<Odd> {
public:
    static constexpr bool kPerFrame = false;
    std::uint32_t extra = 0;
    std::uint64_t value = 0;
};
// Guards the test below: if the size became a multiple of 16, components rounded up to 16 bytes
// would lie just as close and the rounding would go unnoticed.
static_assert(sizeof(Odd) % 16 == 8);

TEST_F(EngineTest, ACopysComponentsLieEightByteAlignedOneAfterAnotherInItsBlock) {
    ObjectRef prefab = engine->createTemplate("odd");
    for (std::uint32_t i = 0; i < 3; ++i) {
        auto& odd = prefab->addComponent<Odd>();
        // The value needs more than 32 bits and differs for each component, so a shortened,
        // shifted or repeated copy is noticed.
        odd.value = 0x1000'0000'0000ull + i;
        odd.extra = i + 7;
    }
    ObjectRef copy = engine->instantiate(prefab, {});
    const platform::ComponentList& parts = copy->components();
    ASSERT_EQ(parts.size(), 3u);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto* odd = dynamic_cast<const Odd*>(parts[i].get());
        ASSERT_NE(odd, nullptr);
        EXPECT_EQ(odd->value, 0x1000'0000'0000ull + i);
        EXPECT_EQ(odd->extra, i + 7);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(odd) % alignof(Odd), 0u);
        // The copy's block is laid out from these sizes, so one byte too many here would open a
        // gap between neighbours.
        EXPECT_EQ(odd->copyBytes(), sizeof(Odd)) << "no padding past the component's own";
        // From the second component on, the distance to the one before must be exactly one
        // component's size.
        if (i > 0) {
            EXPECT_EQ(reinterpret_cast<const char*>(odd) -
                          reinterpret_cast<const char*>(parts[i - 1].get()),
                      static_cast<std::ptrdiff_t>(sizeof(Odd)));
        }
    }
    // A copy without children must still answer as an ordinary empty parent: a count of zero, an
    // empty list and a refusal of index 0.
    EXPECT_EQ(copy->childCount(), 0u);
    EXPECT_TRUE(copy->children().empty());
    EXPECT_THROW(copy->child(0), platform::IndexOutOfRangeError);
}

TEST_F(EngineTest, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
    int builds = 0;
    engine->setBuildList({[&](platform::Engine& e) {
                              ++builds;
                              e.createObject("menu thing");
                          },
                          [&](platform::Engine& e) { e.createObject("colouring thing"); }});
    engine->loadScene(0);
    // Before the first load is carried out there is no active scene, and -1 says so.
    EXPECT_EQ(engine->activeSceneIndex(), -1) << "a load waits for the next frame";
    frames(1);
    EXPECT_EQ(engine->activeSceneIndex(), 0);
    ObjectRef kept = engine->createObject("kept");
    // Only the parent is marked to survive; the child has to be carried along with it.
    engine->createObject("kept child", kept);
    engine->keepThroughLoads(kept);
    // Found before the load, so that the check afterwards is on an object that really existed.
    ObjectRef doomed = engine->findByPath("menu thing");
    ASSERT_TRUE(doomed);
    engine->loadScene(1);
    frames(1);
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    EXPECT_TRUE(doomed == nullptr);
    EXPECT_TRUE(engine->findByPath("kept/kept child"));
    EXPECT_TRUE(engine->findByPath("colouring thing"));
    // The build list holds scenes 0 and 1, and a wrong index is refused by the call itself, not in
    // the next frame.
    EXPECT_THROW(engine->loadScene(2), platform::IndexOutOfRangeError);
    // Loading scene 1 must not run scene 0's builder again.
    EXPECT_EQ(builds, 1);
}

}  // namespace

namespace {

// The unnamed namespace keeps this class apart from the Shape that the component cast test
// declares.
class Shape : public platform::ComponentOf<Shape> {};
class Square : public platform::ComponentOf<Square, Shape> {};

TEST_F(EngineTest, ComponentsAreFoundByTheirClassOrABaseClass) {
    ObjectRef object = engine->createObject("square");
    object->addComponent<Square>();
    ObjectRef other = engine->createObject("plain");
    other->addComponent<Shape>();
    for (int pass = 0; pass < 2; ++pass) {  // the second pass answers from what it learnt
        EXPECT_TRUE(object->getComponent<Shape>());
        EXPECT_TRUE(object->getComponent<Square>());
        // The lookup goes from a class to its bases only: a Square is found as a Shape, but a
        // plain Shape is not a Square.
        EXPECT_FALSE(other->getComponent<Square>());
        EXPECT_FALSE(object->getComponent<Recorder>());
        int shapes = 0;
        engine->forEachActive<Shape>([&](Shape&) { ++shapes; });
        // The square counts through its base class and the plain shape as itself, which makes two.
        EXPECT_EQ(shapes, 2);
    }
}

// Changes the tree from its onDisable or onDestroy, as a game's component may while its scene
// goes.
class TreeChanger : public platform::ComponentOf<TreeChanger> {
public:
    // Either change may be left empty, in which case that callback does nothing.
    std::function<void()> onDisabled;
    std::function<void()> onDestroyed;

private:
    void onDisable() override { run(onDisabled); }
    void onDestroy() override { run(onDestroyed); }
    static void run(std::function<void()>& change) {
        if (change) {
            // The member is emptied before the change runs, so a change fires once even if it
            // causes the same callback again, and the function stays alive in the temporary until
            // its call ends.
            std::exchange(change, nullptr)();
        }
    }
};

// Four children c0..c3 of the parent, each recording its callbacks.
class TreeChangeTest : public EngineTest {
protected:
    // The handles come back in child order, so kids[i] is the child labelled "c" followed by i.
    std::vector<ObjectRef> recordedChildren(ObjectRef parent) {
        std::vector<ObjectRef> kids;
        for (const char* name : {"c0", "c1", "c2", "c3"}) {
            kids.push_back(addRecorder(name, parent).object());
        }
        return kids;
    }
};

// However a callback changes the tree while a parent is destroyed, every child still under it
// is disabled and told of its destruction exactly once, and a child destroyed in the same frame
// as its parent hears of it once too.
TEST_F(TreeChangeTest, DestructionTellsEachChildOnceWhateverTheCallbacksDoToTheTree) {
    struct Case {
        const char* name;
        // Given the parent, its children c0..c3 and an object outside: sets up the change.
        std::function<void(Engine&, ObjectRef, const std::vector<ObjectRef>&, ObjectRef)> arrange;
        // Children missing from this list are not checked at all: in the second case c0 leaves the
        // parent and may live on.
        std::vector<std::string> told;  // the children that must hear of it, once each
    };
    using Kids = std::vector<ObjectRef>;
    const std::vector<Case> cases{
        {"nothing changes",
         [](Engine&, ObjectRef, const Kids&, ObjectRef) {},
         {"c0", "c1", "c2", "c3"}},
        {"an earlier child is moved out while disabling",
         [](Engine&, ObjectRef, const Kids& kids, ObjectRef outside) {
             // The tree changer is added after the recorder on the same object. The lambda copies
             // the handles, because the parameters are gone by the time the callback runs.
             kids[1]->addComponent<TreeChanger>().onDisabled = [=] { kids[0]->setParent(outside); };
         },
         {"c1", "c2", "c3"}},
        {"a child is made under the parent while disabling",
         [](Engine& engine, ObjectRef parent, const Kids& kids, ObjectRef) {
             kids[0]->addComponent<TreeChanger>().onDisabled = [&engine, parent] {
                 // Enough new children that a list kept in one array would have to move while it
                 // is being walked.
                 for (int i = 0; i < 64; ++i) {
                     engine.createObject("late", parent);
                 }
             };
         },
         {"c0", "c1", "c2", "c3"}},
        {"a child is moved out while hearing of its destruction",
         [](Engine&, ObjectRef, const Kids& kids, ObjectRef outside) {
             // By now c2 has been disabled and is being destroyed; moving it under a living parent
             // must neither save it nor make it hear of its end a second time.
             kids[2]->addComponent<TreeChanger>().onDestroyed = [=] {
                 kids[2]->setParent(outside);
             };
         },
         {"c0", "c1", "c2", "c3"}},
        {"a child is destroyed in the same frame as its parent",
         [](Engine& engine, ObjectRef, const Kids& kids, ObjectRef) { engine.destroy(kids[3]); },
         {"c0", "c1", "c2", "c3"}},
    };
    for (const Case& c : cases) {
        journal.clear();
        ObjectRef outside = engine->createObject("outside");
        ObjectRef parent = engine->createObject("parent");
        const Kids kids = recordedChildren(parent);
        // Lets the children start first, so the case destroys a parent whose children are already
        // running.
        frames(1);
        c.arrange(*engine, parent, kids, outside);
        // Cleared after the case is set up, so that only callbacks caused by the destruction are
        // counted.
        journal.clear();
        engine->destroy(parent);
        frames(1);
        for (const std::string& child : c.told) {
            for (const char* what : {".disable", ".destroy"}) {
                // A count of exactly one catches both faults: a child skipped in the walk gives 0,
                // and one visited twice gives 2.
                EXPECT_EQ(std::count(journal.begin(), journal.end(), child + what), 1)
                    << c.name << ": " << child << what;
            }
        }
        EXPECT_TRUE(parent == nullptr) << c.name;
        // Takes away anything a case moved out of the parent, so the next case starts without
        // leftovers.
        engine->destroy(outside);
        frames(1);
    }
}

// Hiding a parent disables every child still under it, once, though one of their callbacks
// takes an earlier child out from under it.
TEST_F(TreeChangeTest, HidingAParentDisablesEachChildOnceThoughACallbackMovesAnother) {
    ObjectRef outside = engine->createObject("outside");
    ObjectRef parent = engine->createObject("parent");
    const std::vector<ObjectRef> kids = recordedChildren(parent);
    // By this point c0 has been disabled and c1 is being disabled. With a plain index, removing c0
    // would shift the list so that index 2 names c3, and c2 would never be told.
    kids[1]->addComponent<TreeChanger>().onDisabled = [&] { kids[0]->setParent(outside); };
    frames(1);
    journal.clear();
    parent->setActive(false);
    // Here c0 is counted too: it was disabled before it was moved, and the move must not disable
    // it again.
    for (const char* child : {"c0", "c1", "c2", "c3"}) {
        EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string(child) + ".disable"), 1)
            << child;
    }
}

}  // namespace
