#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/component.hpp"

namespace platform {

// The component as a T when its class is T or derives from it, else nullptr. The answer is
// worked out once per class and then looked up: a dynamic_cast for every component of a scene
// of thousands of tiles, several times a frame, costs more than drawing them. Classes are told
// apart by their type_info's address, which is unique in this statically linked program. The
// answers are kept in a small table by a hash of that address, so a look-up reads one slot
// instead of walking every class met so far; a class whose slot another took is cast again,
// which is only slower.
template <class T>
T* componentAs(Component& component) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return &component;  // every component is one
    } else {
        struct Known {
            const std::type_info* type = nullptr;
            bool matches = false;
        };
        constexpr int kSlotBits = 6;
        static std::array<Known, std::size_t{1} << kSlotBits> known{};
        const std::type_info* type = &typeid(component);
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type));
        Known& slot =
            known[static_cast<std::size_t>((address * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits))];
        if (slot.type == type) {
            return slot.matches ? static_cast<T*>(&component) : nullptr;
        }
        T* cast = dynamic_cast<T*>(&component);
        slot = {type, cast != nullptr};
        return cast;
    }
}

template <class T>
const T* componentAs(const Component& component) {
    return componentAs<T>(const_cast<Component&>(component));
}

}  // namespace platform
