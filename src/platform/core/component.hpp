#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "platform/core/block_pool.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/routine.hpp"

namespace platform {

class Engine;
class SceneObject;

// Something that lives on a scene object and receives the engine's callbacks. The callbacks are
// private virtuals: game classes override them privately and only the engine calls them.
class Component {
public:
    Component() = default;
    // A copy starts on no object.
    Component(const Component& other)
        : enabled_(other.enabled_), perFrame_(other.perFrame_), copyGrains_(other.copyGrains_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    // A picture's thousands of components come from the block pool, not one malloc each. A
    // component made on its own has its object's address just before it: one copied into its
    // object's block finds the object by its distance instead, so it holds no pointer.
    static constexpr std::size_t kOwnerRoom = 8;
    static void* operator new(std::size_t size) {
        return static_cast<char*>(takeBlock(size + kOwnerRoom)) + kOwnerRoom;
    }
    static void operator delete(void* component, std::size_t size) noexcept {
        giveBlock(static_cast<char*>(component) - kOwnerRoom, size + kOwnerRoom);
    }

    SceneObject& sceneObject() const;  // a component never outlives its object
    ObjectRef object() const;          // none until the component is on an object

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the routine up to its first wait; the engine resumes it afterwards. It ends with this
    // component.
    void startRoutine(Routine routine);

    // Template instantiation copies a component in place, into the block that holds the copied
    // object and its components: the bytes that copy takes there, and the copy.
    std::size_t copyBytes() const { return std::size_t{copyGrains_} * kGrain; }
    virtual Component* copyInto(void* place) const = 0;
    // The class name, for log lines.
    std::string typeName() const;

private:
    friend class Engine;
    friend class SceneObject;
    friend struct ComponentDelete;
    template <class, class>
    friend class ComponentOf;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onPressBegin() {}   // a press began on this object's hit area
    virtual void onPointerOver() {}  // the pointer is over this object's hit area this frame
    virtual void onGui() {}          // immediate-mode GUI pass

    // Where the object is: none; copied with it, ownerGrains_ grains before this; or made on
    // its own and added, its address in the room before this (operator new).
    enum class Owner : std::uint8_t { None, Copied, Added };
    static constexpr std::size_t kGrain = 8;
    // The copy's object on its block.
    void ownedByCopy(SceneObject& object);
    // Added to the object, with the room before it that operator new made.
    void ownedByAdding(SceneObject& object);
    SceneObject* owner() const;

    // The flags, the copy's size and the distance to the object take four bytes after the
    // virtual table's pointer, where a derived class's first int or float follows: each of a
    // tile's components holds no pointer to its object.
    bool enabled_ : 1 = true;
    bool perFrame_ : 1 = true;  // takes part in the start and per-frame steps and the GUI pass
    bool awoken_ : 1 = false;
    bool started_ : 1 = false;
    bool enableCalled_ : 1 = false;  // onEnable ran and onDisable has not yet
    Owner owner_ : 2 = Owner::None;
    std::uint8_t copyGrains_ = 0;    // set by ComponentOf
    std::uint16_t ownerGrains_ = 0;  // of a copied one
};

// How an object owns a component added to it, which has a block of its own; those copied
// with the object are destroyed with it and their room goes back with its block.
struct ComponentDelete {
    void operator()(Component* component) const noexcept;
};
using OwnedComponent = std::unique_ptr<Component, ComponentDelete>;

// Gives a component class its copy and its type name. Use as `class Tile : public
// platform::ComponentOf<Tile>`; a derived engine class passes its own base as Base.
// A class that declares `static constexpr bool kPerFrame = false;` has no start or per-frame
// step and is left out of the start, per-frame and GUI passes (pure data such as renderers and
// hit areas).
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    ComponentOf() {
        static_assert(copyBytesOf() <= UINT8_MAX * kCopyGrain);
        this->perFrame_ = perFrame();
        this->copyGrains_ = static_cast<std::uint8_t>(copyBytesOf() / kCopyGrain);
    }
    ComponentOf(const ComponentOf&) = default;
    // Copies lie one after another in their object's block, each on a boundary of 8 bytes (no
    // component needs more), not of the pool's 16: a tile's block is 8 bytes smaller for each
    // of its components whose size is not a multiple of 16. Eight, not a pointer's alignment:
    // in WebAssembly a pointer takes four and a double eight.
    static constexpr std::size_t kCopyGrain = Component::kGrain;
    static constexpr std::size_t copyBytesOf() {
        return (sizeof(Derived) + kCopyGrain - 1) / kCopyGrain * kCopyGrain;
    }
    static constexpr bool perFrame() {
        if constexpr (requires { Derived::kPerFrame; }) {
            return Derived::kPerFrame;
        } else {
            return true;
        }
    }
    Component* copyInto(void* place) const override {
        static_assert(alignof(Derived) <= kCopyGrain);
        return ::new (place) Derived(static_cast<const Derived&>(*this));
    }
};

}  // namespace platform
