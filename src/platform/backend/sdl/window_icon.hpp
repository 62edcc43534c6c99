#pragma once

#include <SDL.h>

#include <filesystem>

namespace platform {

class Log;

// Shows the PNG as the window's icon (the task bar's and the window switcher's). An icon that
// is missing or does not decode leaves SDL's default and says so in the log: the game runs on.
void setWindowIcon(SDL_Window* window, const std::filesystem::path& png, Log& log);

}  // namespace platform
