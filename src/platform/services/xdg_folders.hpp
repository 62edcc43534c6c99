#pragma once

#include <filesystem>

namespace platform {

// The folder an XDG variable (XDG_DATA_HOME, XDG_PICTURES_DIR) names, or an empty path when it
// is unset, empty or relative: the XDG base directory rules have such a value ignored and the
// default used, so an empty one never puts files under / nor a relative one under the working
// folder.
std::filesystem::path xdgFolder(const char* variable);

// Takes XDG_DATA_HOME and XDG_PICTURES_DIR out of the environment when xdgFolder would ignore
// them, so that what reads them on its own (SDL's per-user data folder, the programs the game
// starts) uses its default as well. A valid value is left as it is. Call it before anything
// reads them.
void forgetUnusableXdgFolders();

}  // namespace platform
