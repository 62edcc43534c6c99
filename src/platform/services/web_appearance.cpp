// In a browser the desktop's look is the page's prefers-color-scheme, asked once a poll.
#include <emscripten.h>

#include "platform/services/desktop_appearance.hpp"

namespace platform {

// Nothing to hold open: the browser answers at once.
struct DesktopAppearance::Bus {};

DesktopAppearance::DesktopAppearance(Log& log) : log_(log) {
    poll();
}

DesktopAppearance::~DesktopAppearance() = default;

void DesktopAppearance::poll() {
    const int dark = EM_ASM_INT({
        if (typeof matchMedia != 'function') {
            return -1;
        }
        return matchMedia('(prefers-color-scheme: dark)').matches ? 1 : 0;
    });
    setLook(dark < 0 ? DesktopLook::unknown : dark == 1 ? DesktopLook::dark : DesktopLook::light);
}

}  // namespace platform
