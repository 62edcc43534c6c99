#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the command line asks of one run of the game.
struct Options {
    bool headless = false;
    int screenWidth = 540;
    int screenHeight = 960;
    std::optional<std::filesystem::path> dataFolder;
    std::filesystem::path assetsFolder;
    double frameSeconds = 1.0 / 60;
    bool editor = false;
    std::optional<std::string> script;       // "-" is standard input
    std::optional<std::string> openPicture;  // "C/N"
    bool vibrationTest = false;  // the vibration panel shows from the start
    bool mouseAsTouch = true;
    bool help = false;
    bool version = false;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws UsageError for an unknown option or a malformed value.
Options parseOptions(const std::vector<std::string>& arguments,
                     const std::filesystem::path& defaultAssets);

extern const char* const kUsage;
