#pragma once

#include <filesystem>

// Where the game's translations are: the installed program finds share/locale at the same place
// relative to its own folder (games/ next to share/), a program run where it was built finds the
// catalogues the build made beside it (locale/ in the build folder).
std::filesystem::path localeFolder();
