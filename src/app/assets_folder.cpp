#include "app/assets_folder.hpp"

#include <SDL.h>

#include <string>

std::filesystem::path defaultAssetsFolder() {
    char* programFolder = SDL_GetBasePath();
    if (programFolder != nullptr) {
        const std::filesystem::path installed =
            std::filesystem::path(programFolder) / TILEPAINT_INSTALLED_ASSETS;
        SDL_free(programFolder);
        if (std::filesystem::is_directory(installed / "Resources")) {
            return installed.lexically_normal();
        }
    }
    return TILEPAINT_DEFAULT_ASSETS;
}
