/*
 * Finds the translations from the running program's own folder, preferring a locale folder beside
 * it; the path is empty when SDL cannot name that folder.
 */
#include "app/locale_folder.hpp"

#include <SDL.h>

std::filesystem::path localeFolder() {
    char* programFolder = SDL_GetBasePath();
    if (programFolder == nullptr) {
        return {};
    }
    const std::filesystem::path folder(programFolder);
    SDL_free(programFolder);
    const std::filesystem::path built = folder / "locale";
    if (std::filesystem::is_directory(built)) {
        return built;
    }
    return (folder / TILEPAINT_INSTALLED_LOCALE).lexically_normal();
}
