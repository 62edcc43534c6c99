#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/core/component_cast.hpp"
#include "platform/core/enabled_list.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/hit_area_grid.hpp"
#include "platform/core/input.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/vec.hpp"
#include "platform/core/zoom_gestures.hpp"

namespace platform {

class Camera;
class HitArea;
class Log;
class Resources;
class Services;

// Whether a frame draws (step 7). A window that shows its last frame again leaves a frame
// that changed nothing undrawn, and draws nothing while the game is paused or out of sight; a
// headless run draws every frame.
enum class FrameDraw { Always, WhenChanged, Never };

// Sets up one scene: makes its objects, templates and bindings.
using SceneSetup = std::function<void(Engine&)>;

// Owns every scene object and runs the frame. One engine is current at a time; handles resolve
// through it.
class Engine {
public:
    // The built-in images come beside the system services: they are images, a floor above.
    Engine(Services& services, Resources& resources);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& current();  // throws MissingReferenceError when there is no engine
    static Engine* currentOrNull() { return current_; }

    Services& services() const { return *services_; }
    Resources& resources() const { return *resources_; }
    Log& log() const;

    // Objects.
    ObjectRef createObject(const std::string& name, ObjectRef parent = nullptr);
    ObjectRef createTemplate(
        const std::string& name);  // kept outside the scene, copied with instantiate
    // A deep copy of the object, its children and their components, placed at the world
    // position. The copy is a scene object even when the original is a template.
    ObjectRef instantiate(ObjectRef original, Vec3 position, ObjectRef parent = nullptr);
    // Marks the object and its children for destruction at the end of this frame.
    void destroy(ObjectRef object);
    // Keeps a root object (and its children) through scene loads.
    void keepThroughLoads(ObjectRef object);
    // Active scene objects with this tag.
    std::vector<ObjectRef> findWithTag(const std::string& tag) const;
    // A root object of the loaded scenes by name, then a path of child names joined by "/".
    ObjectRef findByPath(const std::string& path) const;
    std::vector<ObjectRef> roots() const;
    // Calls f(T&) for every enabled component of type T on an active scene object. f must not
    // create or destroy objects.
    template <class T, class F>
    void forEachActive(F&& f) const {
        for (const Slot& slot : slots_) {
            const SceneObject* object = slot.live();
            if (object == nullptr || !object->activeInHierarchy() || object->isTemplate()) {
                continue;
            }
            for (const auto& component : object->components()) {
                if (auto* typed = componentAs<T>(*component); typed && typed->enabled()) {
                    f(*typed);
                }
            }
        }
    }

    // Scenes by build index. A load asked for during a frame's steps 1 to 6 is carried out
    // just before that frame's draw; one asked for later, or between frames, at step 2 of the
    // next frame.
    void setBuildList(std::vector<SceneSetup> scenes);
    void loadScene(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }

    // Time.
    double time() const { return time_; }
    float deltaTime() const { return deltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    long long frameCount() const { return frame_; }

    const Input& input() const { return input_; }
    // Where the wheel scrolls rather than zooms: the UI layer says whether a screen point lies
    // over a scroll view. Without one the wheel always zooms.
    void setWheelScrollTest(std::function<bool(const Engine&, Vec2)> scrollsAt);

    // A count that moves whenever an object is made, destroyed, moved, scaled, re-parented,
    // shown or hidden, gains a component or has one enabled or disabled, or the screen changes
    // size: what a layer above may cache against (the UI keeps its layout while it stands).
    std::uint64_t changeCount() const { return changes_; }
    // The part of those changes that is not a move or a scale: what decides which objects and
    // components are live and in which order (the world's drawables are listed against it).
    std::uint64_t structureChangeCount() const { return structureChanges_; }
    void noteChange(bool structural = true) {
        ++changes_;
        structureChanges_ += structural ? 1 : 0;
    }

    // State a layer above keeps per engine (the UI's layout), made on first use and dropped
    // with the engine.
    template <class T>
    T& layerState() const {
        std::shared_ptr<void>& slot = layerStates_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>();
        }
        return *static_cast<T*>(slot.get());
    }

    // Screen size in pixels.
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int width, int height);

    // Hooks of the drawing and UI layers. Pointer layers run in order at step 4; one that
    // returns true has taken the pointer and the world's hit areas see nothing this frame.
    // Draw passes run in order at step 7.
    void addPointerLayer(int order, std::function<bool(Engine&)> layer);
    void addDrawPass(int order, std::function<void(Engine&)> pass);
    // Calls every active component's GUI callback (from the immediate-mode GUI's draw pass).
    void runGuiPass();

    // One frame, in the fixed order: input, scene load, start, pointer, update, routines, draw,
    // end-of-frame routines, destruction and time. With FrameDraw::WhenChanged the draw passes
    // run only when the frame brought input, changed the change count since the last drawn
    // frame, asked for a frame (requestFrame) or has routines waiting for its end. True when
    // the frame was drawn.
    bool runFrame(const InputEvents& events, double frameSeconds,
                  FrameDraw draw = FrameDraw::Always);

    // When the next frame is wanted, for a loop that waits instead of running frames that
    // change nothing. A component whose look changes without moving the change count (a
    // colour, a fill, the camera's size), or that acts at a time of its own, says so each
    // frame it does: requestFrame() while it animates (this frame is drawn and the next one
    // runs at once), wakeAt(time) for a frame by that game time. What was asked is forgotten
    // at the start of the next frame.
    void requestFrame() { wakeAt(time_); }
    void wakeAt(double time) { wakeAt_ = std::min(wakeAt_, time); }
    // The game time by which the next frame should run: now (time()) when the last frame
    // changed something, asked for a frame, has a scene to load, objects to start, a pinch of
    // the wheel or the zoom keys under way or routines waiting for the next frame; else the
    // earliest timed wake-up of a routine or a component; infinity when only input can change
    // anything.
    double nextWakeTime() const;
    // Time that passed while the loop waited with nothing due: it counts on the game clock
    // (timed waits end) but is no part of the next frame's length.
    void passIdleTime(double seconds) { time_ += seconds; }

    // Runs a callback of a component so that an exception ends only that callback, with one
    // log line.
    template <class F>
    void guarded(const Component& component, const char* callback, F&& body) {
        try {
            body();
        } catch (const std::exception& error) {
            reportException(component, callback, error);
        }
    }
    void reportException(const Component& component, const char* callback,
                         const std::exception& error);

    // Enabled hit areas and cameras on active objects.
    EnabledList<HitArea>& hitAreas() { return hitAreas_; }
    const EnabledList<HitArea>& hitAreas() const { return hitAreas_; }
    // The same areas binned by place, for finding the one under a finger.
    HitAreaGrid& hitAreaGrid() const { return hitAreaGrid_; }
    EnabledList<Camera>& cameras() { return cameras_; }
    const EnabledList<Camera>& cameras() const { return cameras_; }

    // Used by SceneObject and Component.
    SceneObject* resolve(const ObjectRef& ref) const {
        if (ref.slot() >= slots_.size()) {
            return nullptr;
        }
        SceneObject* object = slots_[ref.slot()].live();
        return object != nullptr && object->self_.id() == ref.id() ? object : nullptr;
    }
    void startRoutine(Component& owner, Routine routine);
    void notifyActiveChanged(SceneObject& object, bool wasActive);
    void notifyEnabledChanged(Component& component);
    void awaken(SceneObject& object);
    // Lists component number index of the object for the per-frame step and the GUI pass.
    void listPerFrame(const SceneObject& object, std::size_t index);

private:
    friend class SceneObject;  // keeps its children, scale and added components here
    // A free slot holds no object; a living object keeps its id itself (in its handle), so a
    // slot is one pointer: a picture has three objects a tile.
    struct Slot {
        std::unique_ptr<SceneObject> object;
        SceneObject* live() const { return object.get(); }
        std::uint64_t id() const { return object != nullptr ? object->self_.id() : 0; }
    };
    // A component with a per-frame step, by its object's slot and its place on the object: the
    // two walks visit these in that order, the engine's object order.
    struct PerFrameEntry {
        std::uint32_t slot;
        std::uint32_t index;
        std::uint64_t id;  // the object's; an entry whose object is gone no longer matches
        Component* component;
    };
    struct RunningRoutine {
        Ref<Component> owner;
        Routine routine;
    };
    // A pointer layer or a draw pass, run in ascending order.
    template <class Call>
    struct Ordered {
        int order;
        Call call;
    };

    // A new object in a block of the pool with partsBytes more after it, for its components,
    // and for an object made on its own room before it, for the list of those added to it.
    SceneObject& allocate(Name name, std::size_t partsBytes = 0, bool madeOnItsOwn = true);
    SceneObject& copyTree(const SceneObject& original, SceneObject* parent);
    void awakenTree(SceneObject& object);
    // Calls visit(child) for each child of the object, walking its list where it lies rather
    // than a copy (a picture's layers have tens of thousands of children, and the copies were
    // what a scene's teardown held most); a visit may be made twice if one changes the tree,
    // so each must do nothing the second time.
    template <class Visit>
    void forEachChild(const SceneObject& object, Visit visit);
    void disableTree(SceneObject& object);
    void callDestroyCallbacks(SceneObject& object);
    void releaseTree(SceneObject& object);
    void carryOutSceneLoad();
    void runStarts();
    void dispatchPointer();
    void runUpdates();
    void resumeRoutines(bool endOfFrame);
    void flushDestroyed();
    void destroyNow(SceneObject& object);
    void pruneChildren(ObjectRef parent);
    void dropRoutinesOf(const SceneObject& object);
    template <class F>
    void eachActiveComponent(F f);
    template <class F>
    void eachStartedPerFrameComponent(F f);
    void tidyPerFrameList();
    void resumeOne(RunningRoutine& running, const char* where);
    bool waitsForFrame(WaitKind kind) const;
    // Whether a component waits for its start step and can take it in the next frame.
    bool startsPending() const;

    static inline Engine* current_ = nullptr;
    // First, so the engine keeps its number until the last of its objects is gone.
    EngineNumber number_;
    Services* services_;
    Resources* resources_;
    std::vector<Slot> slots_;
    // The children of the objects that have any, by the parent's slot: node-based, so a list
    // stays where it is while others are made.
    std::unordered_map<std::uint32_t, std::vector<ObjectRef>> childLists_;
    // The local scales other than one, by the object's slot.
    std::unordered_map<std::uint32_t, Vec3> localScales_;
    // The lists of components added to copies, by the copy's slot.
    std::unordered_map<std::uint32_t, OwnedComponent*> addedLists_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<ObjectRef> pendingDestroy_;
    std::vector<std::unique_ptr<RunningRoutine>> routines_;
    std::vector<Ordered<std::function<bool(Engine&)>>> pointerLayers_;
    std::vector<Ordered<std::function<void(Engine&)>>> drawPasses_;
    std::vector<SceneSetup> buildList_;
    int activeScene_ = -1;
    int requestedScene_ = -1;
    double time_ = 0;
    float deltaTime_ = 1.0f / 60;
    float smoothDeltaTime_ = 1.0f / 60;
    long long frame_ = 0;
    int screenWidth_ = 540;
    int screenHeight_ = 960;
    Input input_;
    ZoomGestures zoomGestures_;
    std::function<bool(const Engine&, Vec2)> wheelScrollsAt_;
    Engine* previous_;
    std::vector<Ref<Component>> unstarted_;
    std::vector<PerFrameEntry> perFrameList_;
    bool perFrameUnsorted_ = false;  // an entry came in out of order
    bool perFrameStale_ = false;     // an object with an entry has gone
    EnabledList<HitArea> hitAreas_;
    mutable HitAreaGrid hitAreaGrid_;  // bins itself at a look-up
    EnabledList<Camera> cameras_;
    std::uint64_t changes_ = 0;
    std::uint64_t structureChanges_ = 0;
    std::uint64_t changesAtFrameStart_ = 0;
    std::uint64_t changesAtLastDraw_ = 0;
    std::uint64_t changesInDraw_ = 0;  // the draw's own (a layout), which ask for no frame
    bool drewOnce_ = false;
    double frameStartTime_ = 0;
    double wakeAt_ = std::numeric_limits<double>::infinity();
    mutable std::unordered_map<std::type_index, std::shared_ptr<void>> layerStates_;
};

// The current engine's log, for code that has no engine at hand.
void logLine(const std::string& line);

}  // namespace platform
