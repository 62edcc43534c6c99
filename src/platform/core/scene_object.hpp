#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/block_pool.hpp"
#include "platform/core/component.hpp"
#include "platform/core/component_cast.hpp"
#include "platform/core/component_list.hpp"
#include "platform/core/engine_number.hpp"
#include "platform/core/handle.hpp"
#include "platform/core/name.hpp"
#include "platform/core/vec.hpp"

namespace platform {

class Engine;

// An object of a scene: a name, a tag, an active flag, a place in the hierarchy, a position and
// scale, and the components it carries. Made and destroyed only through the Engine.
class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    // Made only by the engine, in a block of the pool that may also hold its components
    // (Engine::allocate); deleting the object gives the whole block back.
    static void* operator new(std::size_t) = delete;
    static void operator delete(SceneObject* object, std::destroying_delete_t) noexcept;

    ObjectRef ref() const { return self_; }

    const std::string& name() const { return name_.str(); }
    const std::string& tag() const { return tag_.str(); }
    void setTag(std::string_view tag) { tag_ = Name(tag); }
    // For many objects with one tag: the name made once.
    void setTag(Name tag) { tag_ = tag; }
    Name tagName() const { return tag_; }

    bool activeSelf() const { return active_; }
    // Inline and without recursion: the engine asks it for every component it wakes.
    bool activeInHierarchy() const {
        for (const SceneObject* at = this; at != nullptr; at = at->parent_) {
            if (!at->active_) {
                return false;
            }
        }
        return true;
    }
    void setActive(bool active);

    // Template objects live outside every scene: they are never updated, drawn or found.
    bool isTemplate() const {
        for (const SceneObject* at = this; at != nullptr; at = at->parent_) {
            if (at->template_) {
                return true;
            }
        }
        return false;
    }

    // Hierarchy. Re-parenting keeps the world position and scale unless told otherwise.
    ObjectRef parent() const { return parent_ != nullptr ? parent_->self_ : ObjectRef(); }
    void setParent(ObjectRef parent, bool keepWorldPosition = true);
    std::size_t childCount() const { return children().size(); }
    ObjectRef child(std::size_t index) const;  // throws IndexOutOfRangeError
    const std::vector<ObjectRef>& children() const {
        return hasChildren_ ? listedChildren() : kNoChildren;
    }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position);
    Vec3 localScale() const;
    void setLocalScale(Vec3 scale);
    Vec3 position() const;  // world
    void setPosition(Vec3 world);
    Vec3 lossyScale() const;  // world scale

    // The engine's change count (see Engine::changeCount) when this object or anything below
    // it last changed: so a layer may keep what it worked out for a whole branch.
    std::uint64_t subtreeChangedAt() const { return subtreeChangedAt_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        T* component = new T(std::forward<Args>(args)...);
        attach(OwnedComponent(component));
        return *component;
    }
    // The first component of type T (or derived from it), or none.
    template <class T>
    Ref<T> getComponent() const {
        for (const auto& component : components()) {
            if (auto* typed = componentAs<T>(*component)) {
                return Ref<T>(self_, typed);
            }
        }
        return nullptr;
    }
    // As getComponent, but throws MissingReferenceError when there is none.
    template <class T>
    T& component() const {
        Ref<T> found = getComponent<T>();
        if (!found) {
            throwMissingComponent(typeid(T).name());
        }
        return *found;
    }
    // This object first, then its descendants depth first; inactive ones too.
    template <class T>
    Ref<T> getComponentInChildren() const;
    ComponentList components() const;

    Engine& engine() const { return EngineNumber::engineOf(engineNumber_); }

private:
    friend class Engine;
    SceneObject(const EngineNumber& engine, Name name)
        : name_(name), engineNumber_(engine.value()) {}
    void attach(OwnedComponent component);
    // Where the components copied with the object begin (there may be none).
    Component* firstCopied() const;
    [[noreturn]] static void throwMissingComponent(const char* type);
    static Name untagged();
    // Constant-initialised, so reading it takes no guard: every object without children does.
    static inline const std::vector<ObjectRef> kNoChildren{};
    // The list of children, kept by the engine and made with the first child.
    const std::vector<ObjectRef>& listedChildren() const;
    std::vector<ObjectRef>& ownChildren();
    // The list of the components added since the object was made, or nullptr when there are
    // none; and where it is kept: in the room before an object made on its own, by the engine
    // for a copy (a picture's tiles, which seldom have any).
    const OwnedComponent* addedList() const;
    OwnedComponent*& addedListRoom();
    OwnedComponent*& addedListInEngine();
    // Of the block the object lives in, with the room before it and its copied components.
    std::size_t blockBytes() const;
    // Keeps the scale, in the engine's list or as the flag that it is one.
    void keepScale(Vec3 scale);
    // Moves the engine's change count and stamps this object and its parents with it.
    void noteChange(bool structural = true);

    ObjectRef self_;
    // Shared with every copy: a copy's name and tag are its template's.
    Name name_;
    Name tag_ = untagged();
    // Children die with their parent, so a living object's parent pointer never dangles.
    SceneObject* parent_ = nullptr;
    std::uint64_t subtreeChangedAt_ = 0;
    Vec3 localPosition_;
    // The flags and the engine's number fill the two bytes after the store's two, and the
    // object's 48 bytes. Its block's size is worked out when it goes (blockBytes).
    [[no_unique_address]] ComponentStore components_;
    bool active_ : 1 = true;
    bool template_ : 1 = false;
    bool survivesLoads_ : 1 = false;
    bool destroyRequested_ : 1 = false;
    // The engine keeps the list of children, made with the first child: most objects (a
    // tile's three) never have one, and hold not even a pointer to one.
    bool hasChildren_ : 1 = false;
    bool destroyCallbacksRun_ : 1 = false;  // each runs once, however the tree changes meanwhile
    // A scale other than one is kept by the engine, by the object's slot: most objects (a
    // tile's three, but while it pulses) are never scaled.
    bool scaled_ : 1 = false;
    bool addedListBefore_ : 1 = false;  // the room before the object holds its added list
    std::uint8_t engineNumber_;
};

// Where an object's block ends and the components copied with it begin.
inline constexpr std::size_t kObjectBlockHead = BlockPool::rounded(sizeof(SceneObject));
// The room before an object made on its own, for its list of added components.
inline constexpr std::size_t kAddedListRoom = BlockPool::rounded(sizeof(OwnedComponent*));

inline OwnedComponent*& SceneObject::addedListRoom() {
    if (addedListBefore_) {
        return *std::launder(
            reinterpret_cast<OwnedComponent**>(reinterpret_cast<char*>(this) - kAddedListRoom));
    }
    return addedListInEngine();
}

inline const OwnedComponent* SceneObject::addedList() const {
    if (components_.addedCount() == 0) {
        return nullptr;
    }
    return const_cast<SceneObject*>(this)->addedListRoom();
}

inline Component* SceneObject::firstCopied() const {
    // The copied components are the object's own, as changeable as those added.
    char* block = reinterpret_cast<char*>(const_cast<SceneObject*>(this));
    return reinterpret_cast<Component*>(block + kObjectBlockHead);
}

inline ComponentList SceneObject::components() const {
    return components_.list(firstCopied(), addedList());
}

template <class T>
Ref<T> SceneObject::getComponentInChildren() const {
    if (Ref<T> own = getComponent<T>()) {
        return own;
    }
    for (const ObjectRef& child : children()) {
        if (SceneObject* object = child.get()) {
            if (Ref<T> found = object->getComponentInChildren<T>()) {
                return found;
            }
        }
    }
    return nullptr;
}

}  // namespace platform
