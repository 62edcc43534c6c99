#include "platform/services/xdg_folders.hpp"

#include <cstdlib>

namespace platform {

std::filesystem::path xdgFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr) {
        return {};
    }
    std::filesystem::path folder(value);
    return folder.is_absolute() ? folder : std::filesystem::path();
}

void forgetUnusableXdgFolders() {
    for (const char* variable : {"XDG_DATA_HOME", "XDG_PICTURES_DIR"}) {
        if (std::getenv(variable) != nullptr && xdgFolder(variable).empty()) {
            ::unsetenv(variable);
        }
    }
}

}  // namespace platform
