#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class SceneObject;

// A handle to a scene object: a slot in the engine's object table plus the unique id of the
// object that lived there when the handle was made, both in eight bytes (a picture's tiles hold
// tens of thousands). Destroying the object retires the id, so every old handle stops resolving
// instead of dangling.
class ObjectRef {
public:
    // Slots below 2^24 (sixteen million objects at once); ids below 2^40, a million objects
    // made every second for twelve days.
    static constexpr int kSlotBits = 24;
    static constexpr std::uint32_t kSlots = std::uint32_t{1} << kSlotBits;
    static constexpr std::uint64_t kIds = std::uint64_t{1} << (64 - kSlotBits);

    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(std::uint32_t slot, std::uint64_t id) : key_(id << kSlotBits | slot) {}

    // The object, or nullptr once it has been destroyed.
    SceneObject* get() const;
    // The object; throws MissingReferenceError once it has been destroyed.
    SceneObject& operator*() const;
    SceneObject* operator->() const { return &**this; }

    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const ObjectRef& a, std::nullptr_t) { return a.get() == nullptr; }
    // Two handles are equal when they name the same object, or when neither names any.
    friend bool operator==(const ObjectRef& a, const ObjectRef& b) {
        if (a.key_ == b.key_) {
            return true;
        }
        return a.get() == nullptr && b.get() == nullptr;
    }

    std::uint32_t slot() const { return static_cast<std::uint32_t>(key_ & (kSlots - 1)); }
    std::uint64_t id() const { return key_ >> kSlotBits; }

private:
    std::uint64_t key_ = 0;  // id 0 never names an object
};

// A handle to a component of type T. It lives as long as the object that carries the
// component: components are never removed from a living object.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(ObjectRef object, T* component) : object_(object), component_(component) {}
    template <class U>
    Ref(const Ref<U>& other) : object_(other.object()), component_(other.rawUnchecked()) {}

    T* get() const { return object_.get() != nullptr ? component_ : nullptr; }
    T& operator*() const;
    T* operator->() const { return &**this; }

    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

    ObjectRef object() const { return object_; }
    T* rawUnchecked() const { return component_; }

private:
    ObjectRef object_;
    T* component_ = nullptr;
};

[[noreturn]] void throwMissingReference(const char* what);

template <class T>
T& Ref<T>::operator*() const {
    T* target = get();
    if (target == nullptr) {
        throwMissingReference("component");
    }
    return *target;
}

}  // namespace platform
