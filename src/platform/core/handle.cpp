/*
 * Resolves handles through the current engine at each use; with no engine, or with id 0, a handle
 * yields null, which dereferencing turns into a MissingReferenceError.
 */
#include "platform/core/handle.hpp"

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"

namespace platform {

SceneObject* ObjectRef::get() const {
    // A handle never set is answered here, without looking for an engine.
    if (id() == 0) {
        return nullptr;
    }
    Engine* engine = Engine::currentOrNull();
    return engine != nullptr ? engine->resolve(*this) : nullptr;
}

SceneObject& ObjectRef::operator*() const {
    SceneObject* object = get();
    if (object == nullptr) {
        throwMissingReference("scene object");
    }
    return *object;
}

void throwMissingReference(const char* what) {
    throw MissingReferenceError(std::string("the ") + what +
                                " has been destroyed or was never set, but is still used");
}

}  // namespace platform
