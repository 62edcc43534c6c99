/*
 * Finds the assets folder from the running program's own location, with a compiled-in path as
 * fallback, and tests the folder's fonts against the glyphs the game draws.
 */
#include "app/assets_folder.hpp"

#include <SDL.h>

#include <string>

#include "app/drawn_glyphs.hpp"
#include "app/game_setup.hpp"
#include "platform/gui/font_lookup.hpp"

std::filesystem::path defaultAssetsFolder() {
    char* programFolder = SDL_GetBasePath();
    if (programFolder != nullptr) {
        const std::filesystem::path installed =
            std::filesystem::path(programFolder) / TILEPAINT_INSTALLED_ASSETS;
        // SDL allocated this string; the path above already holds its own copy, so it can be freed
        // before either return.
        SDL_free(programFolder);
        if (std::filesystem::is_directory(installed / "Resources")) {
            return installed.lexically_normal();
        }
    }
    return TILEPAINT_DEFAULT_ASSETS;
}

void checkAssetFonts(const std::filesystem::path& assetsFolder) {
    for (int face = 0; face < platform::kFontFaceCount; ++face) {
        const auto chosen = static_cast<platform::FontFace>(face);
        try {
            platform::checkFontDraws(platform::fontFile(assetsFolder / "fonts", chosen),
                                     drawnGlyphs(chosen));
        } catch (const platform::FontError& error) {
            // Only a FontError is turned into a setup error; other exceptions pass through
            // unchanged.
            throw GameSetupError(error.what());
        }
    }
}
