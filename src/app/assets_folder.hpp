#pragma once

#include <filesystem>

// The assets folder when the command line names none. An installed program finds its assets
// at the same place relative to its own folder wherever the package put it (bin/ next to
// share/tilepaint/); a program run where it was built uses the source tree's assets.
std::filesystem::path defaultAssetsFolder();

// Checks that every bundled font in the assets folder opens and draws the glyphs the game draws
// with it (see drawn_glyphs.hpp). Throws GameSetupError naming the file when one does not, and
// MissingResourceError when one is missing.
void checkAssetFonts(const std::filesystem::path& assetsFolder);
