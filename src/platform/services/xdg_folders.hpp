#pragma once

#include <filesystem>
#include <string_view>

namespace platform {

// The folder an XDG variable (XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_PICTURES_DIR) names, or an
// empty path when it is unset, empty or relative: the XDG base directory rules have such a
// value ignored and the default used, so an empty one never puts files under / nor a relative
// one under the working folder.
std::filesystem::path xdgFolder(const char* variable);

// Takes XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_PICTURES_DIR out of the environment when
// xdgFolder would ignore them, so that what reads them on its own (the programs the game
// starts) uses its default as well. A valid value is left as it is. Call it before anything
// reads them.
void forgetUnusableXdgFolders();

// $XDG_DATA_HOME, else $HOME/.local/share; empty when neither is set.
std::filesystem::path dataHome();
// $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is set.
std::filesystem::path configHome();

// The pictures folder a user-dirs.dirs file sets, as `xdg-user-dir PICTURES` reads it: the
// last line XDG_PICTURES_DIR="$HOME/path" or XDG_PICTURES_DIR="/absolute/path" (quotes
// required, a backslash taking the next character as it is). Any other form would need a shell
// to read, and a "$HOME" one needs home: such lines are ignored. Empty when no line sets it.
std::filesystem::path picturesFolderInUserDirs(std::string_view text,
                                               const std::filesystem::path& home);

// The desktop's pictures folder: $XDG_PICTURES_DIR, else the one that
// $XDG_CONFIG_HOME/user-dirs.dirs (else ~/.config/user-dirs.dirs) sets, else $HOME/Pictures;
// relative to the working folder when none of them is set.
std::filesystem::path picturesFolder();

}  // namespace platform
