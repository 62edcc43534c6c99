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
        return children_ != nullptr ? *children_ : kNoChildren;
    }

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 position);
    Vec3 localScale() const { return localScale_; }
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
        for (const auto& component : components_) {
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
    const ComponentList& components() const { return components_; }

    Engine& engine() const { return *engine_; }

private:
    friend class Engine;
    SceneObject(Engine& engine, Name name) : engine_(&engine), name_(name) {}
    void attach(OwnedComponent component);
    [[noreturn]] static void throwMissingComponent(const char* type);
    static Name untagged();
    // Constant-initialised, so reading it takes no guard: every object without children does.
    static inline const std::vector<ObjectRef> kNoChildren{};
    // The list of children, made with the first child.
    std::vector<ObjectRef>& ownChildren() {
        if (children_ == nullptr) {
            children_ = std::make_unique<std::vector<ObjectRef>>();
        }
        return *children_;
    }
    // Moves the engine's change count and stamps this object and its parents with it.
    void noteChange(bool structural = true);

    Engine* engine_;
    ObjectRef self_;
    // Shared with every copy: a copy's name and tag are its template's.
    Name name_;
    Name tag_ = untagged();
    bool active_ = true;
    bool template_ = false;
    bool survivesLoads_ = false;
    bool destroyRequested_ = false;
    std::uint32_t blockBytes_ = 0;  // of the block the object lives in
    // Children die with their parent, so a living object's parent pointer never dangles.
    SceneObject* parent_ = nullptr;
    // Made with the first child: most objects (a tile's three) never have one, and the list's
    // pointer takes 16 bytes fewer in each of them than the list would.
    std::unique_ptr<std::vector<ObjectRef>> children_;
    Vec3 localPosition_;
    Vec3 localScale_{1, 1, 1};
    std::uint64_t subtreeChangedAt_ = 0;
    ComponentList components_;
};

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
