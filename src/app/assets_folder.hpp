#pragma once

#include <filesystem>

// The assets folder when the command line names none. An installed program finds its assets
// at the same place relative to its own folder wherever the package put it (bin/ next to
// share/tilepaint/); a program run where it was built uses the source tree's assets.
std::filesystem::path defaultAssetsFolder();
