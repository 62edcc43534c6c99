// What the desktop's and the browser's ways of hearing the look (desktop_appearance.cpp,
// web_appearance.cpp) share.
#include "platform/services/desktop_appearance.hpp"

namespace platform {

const char* desktopLookName(DesktopLook look) {
    switch (look) {
        case DesktopLook::dark:
            return "dark";
        case DesktopLook::light:
            return "light";
        case DesktopLook::unknown:
            break;
    }
    return "unknown";
}

void DesktopAppearance::setLook(DesktopLook look) {
    if (look != look_) {
        look_ = look;
        ++changes_;
    }
}

}  // namespace platform
