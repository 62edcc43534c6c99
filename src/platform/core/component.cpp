/*
 * Lets a component find the scene object it lives on, and hands enabling and routines to that
 * object's engine. ownedByCopy or ownedByAdding records the link in one of two forms, and owner()
 * decodes it for the other methods. Until then the component has no object: sceneObject() fails,
 * while object() gives an empty reference.
 */
#include "platform/core/component.hpp"

#include <cstddef>
#include <new>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {

void Component::ownedByCopy(SceneObject& object) {
    const auto distance = reinterpret_cast<char*>(this) - reinterpret_cast<char*>(&object);
    owner_ = Owner::Copied;
    // A copy 120 bytes past its object stores 15, and owner() steps back 15 * 8 bytes. The
    // component must lie after the object in the same block.
    ownerGrains_ = static_cast<std::uint16_t>(static_cast<std::size_t>(distance) / kGrain);
}

void Component::ownedByAdding(SceneObject& object) {
    // operator new keeps the room in front of the whole object, which is where this part of it
    // begins only while Component is its class's first base.
    if (dynamic_cast<void*>(this) != static_cast<void*>(this)) {
        throw std::logic_error(demangle(typeid(*this).name()) +
                               " cannot be added to an object: Component must be its first base");
    }
    // Set only after the check, so a refused component still counts as being on no object.
    owner_ = Owner::Added;
    ::new (reinterpret_cast<char*>(this) - kOwnerRoom) SceneObject*(&object);
}

SceneObject* Component::owner() const {
    const char* at = reinterpret_cast<const char*>(this);
    switch (owner_) {
        case Owner::Copied:
            return std::launder(reinterpret_cast<SceneObject*>(
                const_cast<char*>(at - std::size_t{ownerGrains_} * kGrain)));
        case Owner::Added:
            return *std::launder(reinterpret_cast<SceneObject* const*>(at - kOwnerRoom));
        case Owner::None:
            break;
    }
    return nullptr;
}

SceneObject& Component::sceneObject() const {
    SceneObject* object = owner();
    if (object == nullptr) {
        throwMissingReference("component's object");
    }
    return *object;
}

ObjectRef Component::object() const {
    const SceneObject* object = owner();
    return object != nullptr ? object->ref() : ObjectRef();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // The engine reads the flag, so it is stored first. Without an object only the flag changes,
    // and awaken() looks at it later.
    if (SceneObject* object = owner()) {
        object->engine().notifyEnabledChanged(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    const SceneObject* object = owner();
    return enabled_ && object != nullptr && object->activeInHierarchy();
}

void Component::startRoutine(Routine routine) {
    sceneObject().engine().startRoutine(*this, std::move(routine));
}

void ComponentDelete::operator()(Component* component) const noexcept {
    // The virtual destructor passes the real class's size to Component's operator delete, which
    // steps back over the owner room. Components copied into an object's block have no block of
    // their own and must not come here.
    delete component;
}

std::string Component::typeName() const {
    return demangle(typeid(*this).name());
}

}  // namespace platform
