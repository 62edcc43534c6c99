#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/component.hpp"

namespace platform {

// The component as a T when its class is T or derives from it, else nullptr. The answer is
// worked out once per class and then looked up: a dynamic_cast for every component of a scene
// of thousands of tiles, several times a frame, costs more than drawing them. Classes are told
// apart by their type_info's address, which is unique in this statically linked program.
template <class T>
T* componentAs(Component& component) {
    if constexpr (std::is_base_of_v<T, Component>) {
        return &component;  // every component is one
    } else {
        static std::vector<std::pair<const std::type_info*, bool>> known;
        const std::type_info* type = &typeid(component);
        for (const auto& [seen, matches] : known) {
            if (seen == type) {
                return matches ? static_cast<T*>(&component) : nullptr;
            }
        }
        T* cast = dynamic_cast<T*>(&component);
        known.emplace_back(type, cast != nullptr);
        return cast;
    }
}

template <class T>
const T* componentAs(const Component& component) {
    return componentAs<T>(const_cast<Component&>(component));
}

}  // namespace platform
