#include "platform/ui/event.hpp"

namespace platform {

void Event::invoke() const {
    // A handler may add handlers; those run from the next invocation on.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) {
        listeners_[i]();
    }
}

}  // namespace platform
