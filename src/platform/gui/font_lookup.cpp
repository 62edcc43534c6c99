#include "platform/gui/font_lookup.hpp"

namespace platform {

namespace {

// Constant-initialised, so a lookup installed while the program starts is never overwritten.
FontFileLookup installedLookup = nullptr;

}  // namespace

FontFileLookup setFontFileLookup(FontFileLookup lookup) {
    const FontFileLookup replaced = installedLookup;
    installedLookup = lookup;
    return replaced;
}

std::filesystem::path fontFile(const std::filesystem::path& fontsFolder, FontFace face) {
    if (installedLookup != nullptr) {
        return installedLookup(fontsFolder, face);
    }
    return fontsFolder / fontFileName(face);
}

}  // namespace platform
