#include "platform/core/component.hpp"

#include <typeinfo>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {

SceneObject& Component::sceneObject() const { return *object_; }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (SceneObject* object = object_.get()) {
        object->engine().notifyEnabledChanged(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    const SceneObject* object = object_.get();
    return enabled_ && object != nullptr && object->activeInHierarchy();
}

void Component::startRoutine(Routine routine) {
    sceneObject().engine().startRoutine(*this, std::move(routine));
}

std::string Component::typeName() const { return demangle(typeid(*this).name()); }

}  // namespace platform
