/*
 * Finds a Button through the object's own getComponentInChildren search.
 */
#include "platform/ui/button.hpp"

#include "platform/core/scene_object.hpp"

namespace platform {

Ref<Button> Button::findIn(ObjectRef object) {
    return object->getComponentInChildren<Button>();
}

}  // namespace platform
