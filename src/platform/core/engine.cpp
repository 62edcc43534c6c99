#include "platform/core/engine.hpp"

#include <algorithm>
#include <new>
#include <sstream>

#include "platform/core/errors.hpp"
#include "platform/core/hit_area.hpp"
#include "platform/services/log.hpp"
#include "platform/services/services.hpp"

namespace platform {

namespace {

// Ids are unique across every engine of the process, so a handle kept from an earlier engine
// (a test's, say) never resolves to an object of a later one.
std::uint64_t nextObjectId = 1;

static_assert(alignof(SceneObject) <= BlockPool::kGrain &&
              alignof(OwnedComponent) <= BlockPool::kGrain);

}  // namespace

Engine::Engine(Services& services, Resources& resources)
    : number_(*this), services_(&services), resources_(&resources), previous_(current_) {
    current_ = this;
}

Engine::~Engine() {
    routines_.clear();
    for (Slot& slot : slots_) {
        if (SceneObject* object = slot.live(); object != nullptr && !object->parent_) {
            callDestroyCallbacks(*object);
        }
    }
    // Every callback has run: the lists of children and of hit areas go before the objects,
    // whose blocks then lengthen the pool's lists of freed blocks into the room they held.
    for (const auto& [slot, children] : childLists_) {
        if (SceneObject* parent = slots_[slot].live()) {
            parent->hasChildren_ = false;
        }
    }
    childLists_ = {};
    hitAreas_ = {};
    slots_.clear();
    settleBlockPool();
    current_ = previous_;
}

Engine& Engine::current() {
    if (current_ == nullptr) {
        throw MissingReferenceError("no engine is running");
    }
    return *current_;
}

Log& Engine::log() const {
    return services_->log();
}

void logLine(const std::string& line) {
    Engine::current().log().write(line);
}

SceneObject& Engine::allocate(Name name, std::size_t partsBytes, bool madeOnItsOwn) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        if (slots_.size() >= ObjectRef::kSlots) {
            throw IndexOutOfRangeError("more than " + std::to_string(ObjectRef::kSlots) +
                                       " objects at once");
        }
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    const std::size_t before = madeOnItsOwn ? kAddedListRoom : 0;
    const std::size_t bytes = before + kObjectBlockHead + partsBytes;
    char* block = static_cast<char*>(takeBlock(bytes));
    if (madeOnItsOwn) {
        ::new (block) OwnedComponent*(nullptr);
    }
    SceneObject* object;
    try {
        object = ::new (block + before) SceneObject(number_, name);
    } catch (...) {
        giveBlock(block, bytes);
        freeSlots_.push_back(index);
        throw;
    }
    object->addedListBefore_ = madeOnItsOwn;
    // Past the last id the count starts again: an old handle could then only meet an object
    // of its own slot and id after a trillion more were made.
    object->self_ = ObjectRef(index, nextObjectId);
    nextObjectId = nextObjectId + 1 < ObjectRef::kIds ? nextObjectId + 1 : 1;
    slots_[index].object.reset(object);
    noteChange();
    return *object;
}

ObjectRef Engine::createObject(const std::string& name, ObjectRef parent) {
    SceneObject& made = allocate(Name(name));
    if (parent) {
        made.setParent(parent, false);
    }
    if (made.activeInHierarchy() && !made.isTemplate()) {
        awaken(made);
    }
    return made.self_;
}

ObjectRef Engine::createTemplate(const std::string& name) {
    SceneObject& made = allocate(Name(name));
    made.template_ = true;
    return made.self_;
}

SceneObject& Engine::copyTree(const SceneObject& original, SceneObject* parent) {
    // The copy and copies of its components in the original's order share one block of the
    // pool: a picture's tens of thousands of copies cost one allocation each, not one per
    // part, and the components lie one after another with no list of them.
    ComponentStore::checkCopiable(original.components().size());
    std::size_t componentBytes = 0;
    for (const auto& component : original.components()) {
        componentBytes += component->copyBytes();
    }
    SceneObject& copy = allocate(original.name_, componentBytes, false);
    copy.tag_ = original.tag_;
    copy.active_ = original.active_;
    copy.localPosition_ = original.localPosition_;
    if (original.scaled_) {
        copy.keepScale(original.localScale());
    }
    if (parent != nullptr) {
        copy.parent_ = parent;
        parent->ownChildren().push_back(copy.self_);
    }
    char* place = reinterpret_cast<char*>(copy.firstCopied());
    for (const auto& component : original.components()) {
        Component* made = component->copyInto(place);
        place += component->copyBytes();
        made->ownedByCopy(copy);
        copy.components_.noteCopied();
        if (component->perFrame_) {
            listPerFrame(copy, copy.components_.size() - 1);
        }
    }
    if (original.children().empty()) {
        return copy;
    }
    // The original's children list can grow while we copy (copying an object into itself).
    const std::vector<ObjectRef> children = original.children();
    for (const ObjectRef& child : children) {
        if (const SceneObject* source = resolve(child)) {
            copyTree(*source, &copy);
        }
    }
    return copy;
}

ObjectRef Engine::instantiate(ObjectRef original, Vec3 position, ObjectRef parent) {
    SceneObject& copy = copyTree(*original, nullptr);
    // A new copy cannot be above its parent, so it goes straight in at the end of the children.
    if (SceneObject* target = resolve(parent)) {
        copy.parent_ = target;
        target->ownChildren().push_back(copy.self_);
        const Vec3 offset = position - target->position();
        const Vec3 scale = target->lossyScale();
        // Dividing by 1 changes nothing; parents of many copies are mostly unscaled.
        copy.localPosition_ = scale == Vec3{1, 1, 1} ? offset : divided(offset, scale);
    } else {
        copy.localPosition_ = position;
    }
    copy.noteChange();
    if (copy.activeInHierarchy()) {
        awakenTree(copy);
    }
    return copy.self_;
}

void Engine::awaken(SceneObject& object) {
    // By index: a callback may add components.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        if (!component.awoken_) {
            component.awoken_ = true;
            if (component.perFrame_) {
                unstarted_.emplace_back(object.self_, &component);
            }
            guarded(component, "awake", [&] { component.awake(); });
        }
        if (i < object.components().size() && component.enabled_ && !component.enableCalled_ &&
            object.activeInHierarchy()) {
            component.enableCalled_ = true;
            guarded(component, "onEnable", [&] { component.onEnable(); });
        }
    }
}

void Engine::awakenTree(SceneObject& object) {
    if (!object.activeInHierarchy()) {
        return;
    }
    awaken(object);
    if (object.children().empty()) {
        return;
    }
    const std::vector<ObjectRef> children = object.children();
    for (const ObjectRef& child : children) {
        if (SceneObject* target = resolve(child)) {
            awakenTree(*target);
        }
    }
}

template <class Visit>
void Engine::forEachChild(const SceneObject& object, Visit visit) {
    const std::uint64_t unchanged = structureChanges_;
    for (std::size_t i = 0; i < object.children().size(); ++i) {
        const ObjectRef child = object.children()[i];
        if (SceneObject* target = child.get()) {
            visit(*target);
        }
        if (structureChanges_ != unchanged) {
            // A visit changed the tree: the list may have moved under the walk, so every
            // child now listed is visited from a copy, those already done a second time.
            const std::vector<ObjectRef> children = object.children();
            for (const ObjectRef& listed : children) {
                if (SceneObject* target = listed.get()) {
                    visit(*target);
                }
            }
            return;
        }
    }
}

void Engine::disableTree(SceneObject& object) {
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        if (component.enableCalled_) {
            component.enableCalled_ = false;
            guarded(component, "onDisable", [&] { component.onDisable(); });
        }
    }
    forEachChild(object, [this](SceneObject& child) { disableTree(child); });
}

void Engine::notifyActiveChanged(SceneObject& object, bool wasActive) {
    if (object.isTemplate()) {
        return;
    }
    object.noteChange();
    const bool nowActive = object.activeInHierarchy();
    if (wasActive && !nowActive) {
        disableTree(object);
    } else if (!wasActive && nowActive) {
        awakenTree(object);
    }
}

void Engine::notifyEnabledChanged(Component& component) {
    SceneObject& object = component.sceneObject();
    if (object.isTemplate() || !object.activeInHierarchy()) {
        return;
    }
    object.noteChange();
    if (component.enabled_ && !component.enableCalled_) {
        awaken(object);
    } else if (!component.enabled_ && component.enableCalled_) {
        component.enableCalled_ = false;
        guarded(component, "onDisable", [&] { component.onDisable(); });
    }
}

void Engine::destroy(ObjectRef object) {
    SceneObject* target = object.get();
    if (target == nullptr || target->destroyRequested_) {
        return;
    }
    target->destroyRequested_ = true;
    pendingDestroy_.push_back(object);
}

void Engine::keepThroughLoads(ObjectRef object) {
    SceneObject* root = &*object;
    while (SceneObject* parent = root->parent_) {
        root = parent;
    }
    root->survivesLoads_ = true;
}

void Engine::callDestroyCallbacks(SceneObject& object) {
    if (object.destroyCallbacksRun_) {
        return;
    }
    object.destroyCallbacksRun_ = true;
    if (!object.isTemplate()) {
        disableTree(object);
    }
    forEachChild(object, [this](SceneObject& child) { callDestroyCallbacks(child); });
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        Component& component = *object.components()[i];
        if (component.awoken_) {
            guarded(component, "onDestroy", [&] { component.onDestroy(); });
        }
    }
}

void Engine::dropRoutinesOf(const SceneObject& object) {
    for (auto& running : routines_) {
        if (running && running->owner.object() == object.self_) {
            running.reset();
        }
    }
}

void Engine::releaseTree(SceneObject& object) {
    // Walked where it lies: releasing runs no callbacks, and a child's release leaves this
    // list as it is.
    for (const ObjectRef& child : object.children()) {
        if (SceneObject* target = child.get()) {
            releaseTree(*target);
        }
    }
    dropRoutinesOf(object);
    for (const auto& component : object.components()) {
        perFrameStale_ = perFrameStale_ || component->perFrame_;
    }
    const std::uint32_t index = object.self_.slot();
    if (object.hasChildren_) {
        childLists_.erase(index);
    }
    slots_[index].object.reset();
    freeSlots_.push_back(index);
    noteChange();
}

void Engine::destroyNow(SceneObject& object) {
    callDestroyCallbacks(object);
    const ObjectRef parent = object.parent();
    releaseTree(object);
    pruneChildren(parent);
}

void Engine::pruneChildren(ObjectRef parent) {
    if (SceneObject* target = parent.get()) {
        if (target->hasChildren_) {
            std::erase_if(target->ownChildren(),
                          [this](const ObjectRef& child) { return resolve(child) == nullptr; });
        }
        target->noteChange();
    }
}

std::vector<ObjectRef> Engine::findWithTag(const std::string& tag) const {
    std::vector<ObjectRef> found;
    for (const Slot& slot : slots_) {
        const SceneObject* object = slot.live();
        if (object != nullptr && object->tag() == tag && !object->isTemplate() &&
            object->activeInHierarchy()) {
            found.push_back(object->self_);
        }
    }
    return found;
}

std::vector<ObjectRef> Engine::roots() const {
    std::vector<ObjectRef> found;
    for (const Slot& slot : slots_) {
        const SceneObject* object = slot.live();
        if (object != nullptr && !object->parent_ && !object->template_) {
            found.push_back(object->self_);
        }
    }
    return found;
}

ObjectRef Engine::findByPath(const std::string& path) const {
    std::istringstream parts(path);
    std::string name;
    ObjectRef current;
    bool first = true;
    while (std::getline(parts, name, '/')) {
        const std::vector<ObjectRef> candidates = first ? roots() : current->children();
        first = false;
        current = nullptr;
        for (const ObjectRef& candidate : candidates) {
            if (candidate && candidate->name() == name) {
                current = candidate;
                break;
            }
        }
        if (!current) {
            return nullptr;
        }
    }
    return current;
}

void Engine::setBuildList(std::vector<SceneSetup> scenes) {
    buildList_ = std::move(scenes);
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        throw IndexOutOfRangeError("scene " + std::to_string(buildIndex) +
                                   " is not in the build list");
    }
    requestedScene_ = buildIndex;
}

void Engine::carryOutSceneLoad() {
    if (requestedScene_ < 0) {
        return;
    }
    const int index = requestedScene_;
    requestedScene_ = -1;
    std::vector<ObjectRef> doomed;
    for (const Slot& slot : slots_) {
        const SceneObject* object = slot.live();
        if (object != nullptr && !object->parent_ && !object->survivesLoads_) {
            doomed.push_back(object->self_);
        }
    }
    for (const ObjectRef& root : doomed) {
        if (SceneObject* object = root.get()) {
            destroyNow(*object);
        }
    }
    settleBlockPool();
    activeScene_ = index;
    try {
        buildList_[static_cast<std::size_t>(index)](*this);
    } catch (const std::exception& error) {
        log().write(describeException(error) + " (setting up scene " + std::to_string(index) + ")");
    }
}

void Engine::setScreenSize(int width, int height) {
    if (std::max(1, width) != screenWidth_ || std::max(1, height) != screenHeight_) {
        noteChange();
    }
    screenWidth_ = std::max(1, width);
    screenHeight_ = std::max(1, height);
}

void Engine::addPointerLayer(int order, std::function<bool(Engine&)> layer) {
    pointerLayers_.push_back({order, std::move(layer)});
    std::stable_sort(pointerLayers_.begin(), pointerLayers_.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
}

void Engine::addDrawPass(int order, std::function<void(Engine&)> pass) {
    drawPasses_.push_back({order, std::move(pass)});
    std::stable_sort(drawPasses_.begin(), drawPasses_.end(),
                     [](const auto& a, const auto& b) { return a.order < b.order; });
}

void Engine::reportException(const Component& component, const char* callback,
                             const std::exception& error) {
    log().write(describeException(error) + " (in " + component.typeName() + "." + callback + ")");
}

// Straight over the object table, by index: destruction waits for the end of the frame, so no
// object or component goes away under the walk, and callbacks may make new ones.
template <class F>
void Engine::eachActiveComponent(F f) {
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        SceneObject* object = slots_[i].live();
        if (object == nullptr || !object->activeInHierarchy() || object->isTemplate()) {
            continue;
        }
        for (std::size_t k = 0; k < object->components().size(); ++k) {
            Component& component = *object->components()[k];
            if (component.isActiveAndEnabled()) {
                f(component);
            }
        }
    }
}

void Engine::listPerFrame(const SceneObject& object, std::size_t index) {
    const PerFrameEntry entry{object.self_.slot(), static_cast<std::uint32_t>(index),
                              object.self_.id(), object.components()[index].get()};
    if (!perFrameList_.empty()) {
        const PerFrameEntry& last = perFrameList_.back();
        perFrameUnsorted_ = perFrameUnsorted_ || last.slot > entry.slot ||
                            (last.slot == entry.slot && last.index > entry.index);
    }
    perFrameList_.push_back(entry);
}

void Engine::tidyPerFrameList() {
    if (perFrameStale_) {
        std::erase_if(perFrameList_, [this](const PerFrameEntry& entry) {
            return slots_[entry.slot].id() != entry.id;
        });
        perFrameStale_ = false;
    }
    if (perFrameUnsorted_) {
        std::sort(perFrameList_.begin(), perFrameList_.end(),
                  [](const PerFrameEntry& a, const PerFrameEntry& b) {
                      return a.slot != b.slot ? a.slot < b.slot : a.index < b.index;
                  });
        perFrameUnsorted_ = false;
    }
}

// The listed components in the engine's object order, as a walk over every object would meet
// them.
// Whatever a callback makes is not started yet and so not wanted this pass; what it destroys
// waits for the end of the frame, and what it disables or hides is skipped when reached.
template <class F>
void Engine::eachStartedPerFrameComponent(F f) {
    tidyPerFrameList();
    const std::size_t count = perFrameList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const PerFrameEntry entry = perFrameList_[i];
        const Slot& slot = slots_[entry.slot];
        if (slot.id() != entry.id) {
            continue;
        }
        Component& component = *entry.component;
        if (!component.enabled_ || !component.started_) {
            continue;
        }
        const SceneObject& object = *slot.object;
        if (object.activeInHierarchy() && !object.isTemplate()) {
            f(component);
        }
    }
}

void Engine::runGuiPass() {
    eachStartedPerFrameComponent(
        [this](Component& component) { guarded(component, "onGui", [&] { component.onGui(); }); });
}

void Engine::runStarts() {
    // Components woken during these starts wait for the next frame's start step.
    std::vector<Ref<Component>> pending;
    pending.swap(unstarted_);
    for (const Ref<Component>& ref : pending) {
        Component* component = ref.get();
        if (component == nullptr || component->started_) {
            continue;
        }
        if (!component->isActiveAndEnabled()) {
            unstarted_.push_back(ref);
            continue;
        }
        component->started_ = true;
        guarded(*component, "start", [&] { component->start(); });
    }
}

void Engine::dispatchPointer() {
    for (const auto& layer : pointerLayers_) {
        if (layer.call(*this)) {
            return;
        }
    }
    // Without a finger down nothing is pressed or swept: the world is not looked at.
    if (input_.touchCount() == 0) {
        return;
    }
    Ref<HitArea> hit = HitArea::topmostUnderPointer(*this);
    if (!hit) {
        return;
    }
    // Callbacks cannot remove components, so the list stays valid; it may grow.
    SceneObject& object = hit->sceneObject();
    const std::size_t count = object.components().size();
    if (input_.primaryPressedThisFrame()) {
        for (std::size_t i = 0; i < count; ++i) {
            Component& component = *object.components()[i];
            if (component.isActiveAndEnabled()) {
                guarded(component, "onPressBegin", [&] { component.onPressBegin(); });
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *object.components()[i];
        if (component.isActiveAndEnabled()) {
            guarded(component, "onPointerOver", [&] { component.onPointerOver(); });
        }
    }
}

void Engine::runUpdates() {
    eachStartedPerFrameComponent([this](Component& component) {
        guarded(component, "update", [&] { component.update(); });
    });
}

void Engine::startRoutine(Component& owner, Routine routine) {
    if (routine.done()) {
        return;
    }
    auto running = std::make_unique<RunningRoutine>();
    running->owner = Ref<Component>(owner.object(), &owner);
    running->routine = std::move(routine);
    resumeOne(*running, "routine start");
    if (!running->routine.done()) {
        routines_.push_back(std::move(running));
    }
}

void Engine::resumeOne(RunningRoutine& running, const char* where) {
    Routine::Handle handle = running.routine.handle();
    handle.promise().wait = WaitKind::None;
    handle.resume();
    if (handle.promise().error) {
        try {
            std::rethrow_exception(handle.promise().error);
        } catch (const std::exception& error) {
            if (Component* owner = running.owner.get()) {
                reportException(*owner, where, error);
            } else {
                log().write(describeException(error) + " (in a routine)");
            }
        }
        running.routine = Routine();
    }
}

void Engine::resumeRoutines(bool endOfFrame) {
    // Routines started while this pass runs wait for the next one.
    const std::size_t count = routines_.size();
    std::vector<RunningRoutine*> ready;
    for (std::size_t i = 0; i < count; ++i) {
        RunningRoutine* running = routines_[i].get();
        if (running == nullptr || running->routine.done()) {
            continue;
        }
        const auto& promise = running->routine.handle().promise();
        const bool waitsForEnd = promise.wait == WaitKind::EndOfFrame;
        if (waitsForEnd != endOfFrame || frame_ < promise.earliestFrame) {
            continue;
        }
        if (promise.wait == WaitKind::Seconds && time_ < promise.wakeTime) {
            continue;
        }
        ready.push_back(running);
    }
    for (RunningRoutine* running : ready) {
        // An earlier routine of this pass may have ended this one's owner.
        if (running->owner.get() == nullptr) {
            running->routine = Routine();
            continue;
        }
        resumeOne(*running, "routine");
    }
    std::erase_if(routines_, [](const std::unique_ptr<RunningRoutine>& running) {
        return !running || running->routine.done() || running->owner.get() == nullptr;
    });
}

void Engine::flushDestroyed() {
    // Destruction callbacks may ask for more destruction; carry that out too. Parents drop
    // their dead children once per batch, not once per child.
    while (!pendingDestroy_.empty()) {
        const std::vector<ObjectRef> batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const ObjectRef& ref : batch) {
            if (SceneObject* object = ref.get()) {
                callDestroyCallbacks(*object);
            }
        }
        std::vector<ObjectRef> parents;
        for (const ObjectRef& ref : batch) {
            if (SceneObject* object = ref.get()) {
                const ObjectRef parent = object->parent();
                if (parent && (parents.empty() || parents.back().id() != parent.id())) {
                    parents.push_back(parent);
                }
                releaseTree(*object);
            }
        }
        for (const ObjectRef& parent : parents) {
            pruneChildren(parent);
        }
        settleBlockPool();
    }
}

void Engine::setWheelScrollTest(std::function<bool(const Engine&, Vec2)> scrollsAt) {
    wheelScrollsAt_ = std::move(scrollsAt);
}

namespace {

bool hasInput(const InputEvents& events) {
    return !events.touches.empty() || events.pointerMoved || events.backKey != 0 ||
           !events.pauses.empty() || events.wheel != 0 || events.zoom != 1 || !events.keys.empty();
}

}  // namespace

bool Engine::waitsForFrame(WaitKind kind) const {
    return std::any_of(routines_.begin(), routines_.end(), [&](const auto& running) {
        return running && !running->routine.done() &&
               running->routine.handle().promise().wait == kind;
    });
}

// One on a hidden object, or disabled, starts only once it is shown or enabled, which moves the
// change count and so brings its frame: until then it keeps nothing going.
bool Engine::startsPending() const {
    return std::any_of(unstarted_.begin(), unstarted_.end(), [](const Ref<Component>& ref) {
        const Component* component = ref.get();
        return component != nullptr && !component->started_ && component->isActiveAndEnabled();
    });
}

double Engine::nextWakeTime() const {
    const bool busy = changes_ - changesInDraw_ != changesAtFrameStart_ ||
                      wakeAt_ <= frameStartTime_ || requestedScene_ >= 0 || startsPending() ||
                      zoomGestures_.pinching() || waitsForFrame(WaitKind::NextFrame) ||
                      waitsForFrame(WaitKind::EndOfFrame);
    if (busy) {
        return time_;
    }
    double wake = wakeAt_;
    for (const auto& running : routines_) {
        if (running && !running->routine.done()) {
            const auto& promise = running->routine.handle().promise();
            if (promise.wait == WaitKind::Seconds) {
                wake = std::min(wake, promise.wakeTime);
            }
        }
    }
    return wake;
}

bool Engine::runFrame(const InputEvents& events, double frameSeconds, FrameDraw draw) {
    deltaTime_ = static_cast<float>(frameSeconds);
    smoothDeltaTime_ = frame_ == 0 ? deltaTime_ : 0.8f * smoothDeltaTime_ + 0.2f * deltaTime_;
    changesAtFrameStart_ = changes_;
    frameStartTime_ = time_;
    wakeAt_ = std::numeric_limits<double>::infinity();

    // 1. Input and app notifications; zooming without touches becomes a pinch.
    InputEvents routed = events;
    const Vec3 last = input_.pointerPosition();
    const Vec2 pointer = events.pointerMoved ? events.pointer : Vec2{last.x, last.y};
    const bool wheelScrolls =
        events.wheel != 0 && wheelScrollsAt_ && wheelScrollsAt_(*this, pointer);
    zoomGestures_.route(routed, pointer, wheelScrolls);
    input_.advance(routed);
    for (const bool paused : events.pauses) {
        log().write(paused ? "app paused" : "app resumed");
        eachActiveComponent([&](Component& component) {
            guarded(component, "onApplicationPause", [&] { component.onApplicationPause(paused); });
        });
    }
    // 2-6.
    carryOutSceneLoad();
    runStarts();
    dispatchPointer();
    runUpdates();
    resumeRoutines(false);
    // A load asked for in steps 1 to 6 is carried out before the draw, with its start step, so
    // the frame in which a control opens a scene already draws that scene.
    if (requestedScene_ >= 0) {
        carryOutSceneLoad();
        runStarts();
    }
    // 7. Draw. A frame left undrawn keeps the last drawn one on the screen, so anything that
    // may look different draws.
    const bool drawn =
        draw == FrameDraw::Always ||
        (draw == FrameDraw::WhenChanged &&
         (!drewOnce_ || hasInput(events) || hasInput(routed) || changes_ != changesAtLastDraw_ ||
          wakeAt_ <= frameStartTime_ || waitsForFrame(WaitKind::EndOfFrame)));
    changesInDraw_ = 0;
    if (drawn) {
        const std::uint64_t before = changes_;
        for (const auto& pass : drawPasses_) {
            pass.call(*this);
        }
        drewOnce_ = true;
        changesAtLastDraw_ = changes_;
        changesInDraw_ = changes_ - before;
    }
    // 8-9.
    resumeRoutines(true);
    flushDestroyed();
    time_ += frameSeconds;
    ++frame_;
    return drawn;
}

}  // namespace platform
