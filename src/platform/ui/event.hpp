#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/handle.hpp"

namespace platform {

// An event without arguments: the scene (or code at run time) adds handlers, and invoking it
// calls them in the order they were added. A handler that throws ends the invocation; the
// caller's guard reports it.
class Event {
public:
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void invoke() const;

private:
    std::vector<std::function<void()>> listeners_;
};

// A handler that calls a public method of a component, as a scene binds a control's action.
// Once the component's object is destroyed, calling it throws MissingReferenceError.
template <class T>
std::function<void()> bindMethod(Ref<T> target, void (T::*method)()) {
    return [target, method] { ((*target).*method)(); };
}

}  // namespace platform
