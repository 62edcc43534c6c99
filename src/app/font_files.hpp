#pragma once

#include <filesystem>
#include <optional>

#include "platform/gui/font_face.hpp"

// Where the program reads its fonts from. The source tree bundles every face in assets/fonts/;
// the Debian package instead depends on the font packages that hold the very same files
// (fonts-comfortaa, fonts-dejavu-core, fonts-material-design-icons-iconfont) and reads theirs.
// A program built with TILEPAINT_PACKAGED_FONTS does the latter; this file installs the choice
// as the platform's font lookup when the program starts.

// The font package's copy of `face`'s bundled file, where a Debian package holds one.
std::optional<std::filesystem::path> packagedFontFile(platform::FontFace face);

// `face`'s file: with `packagedFonts`, the font package's copy where there is one, otherwise the
// bundled file in `fontsFolder`.
std::filesystem::path fontFileFor(const std::filesystem::path& fontsFolder, platform::FontFace face,
                                  bool packagedFonts);
