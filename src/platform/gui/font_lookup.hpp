#pragma once

#include <filesystem>

#include "platform/gui/font_face.hpp"

namespace platform {

// Chooses the file a face is read from, given the fonts folder of the assets.
using FontFileLookup = std::filesystem::path (*)(const std::filesystem::path& fontsFolder,
                                                 FontFace face);

// Every later font load asks `lookup`: a program that takes its fonts from elsewhere (a
// distribution's font packages) installs its own. nullptr restores the bundled files. Returns
// the lookup it replaces.
FontFileLookup setFontFileLookup(FontFileLookup lookup);

// The file to read `face` from: the installed lookup's choice, by default the bundled file
// `fontsFolder / fontFileName(face)`.
std::filesystem::path fontFile(const std::filesystem::path& fontsFolder, FontFace face);

}  // namespace platform
