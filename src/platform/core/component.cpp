#include "platform/core/component.hpp"

#include <typeinfo>

#include "platform/core/engine.hpp"
#include "platform/core/errors.hpp"
#include "platform/core/scene_object.hpp"

namespace platform {

SceneObject& Component::sceneObject() const {
    if (owner_ == nullptr) {
        throwMissingReference("component's object");
    }
    return *owner_;
}

ObjectRef Component::object() const {
    return owner_ != nullptr ? owner_->ref() : ObjectRef();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    if (owner_ != nullptr) {
        owner_->engine().notifyEnabledChanged(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->activeInHierarchy();
}

void Component::startRoutine(Routine routine) {
    sceneObject().engine().startRoutine(*this, std::move(routine));
}

void ComponentDelete::operator()(Component* component) const noexcept {
    delete component;
}

std::string Component::typeName() const {
    return demangle(typeid(*this).name());
}

}  // namespace platform
