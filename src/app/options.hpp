#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The largest screen the renderer is asked for: 16384 a side, the PNG limit of a screenshot,
// and 8192 x 8192 pixels in all, 256 MiB a frame at four bytes a pixel. Larger sizes overflow
// SDL's surface arithmetic or exhaust memory, so they are refused before anything is made.
inline constexpr int kMaxScreenSide = 16384;
inline constexpr long long kMaxScreenPixels = 8192LL * 8192;

// The shortest frame a headless run may take: a shorter one makes `seconds` run for ever.
inline constexpr double kMinFrameSeconds = 1e-4;

// A photo to make into one of the player's own pictures before the game starts.
struct ImportRequest {
    std::filesystem::path file;
    int detail = 0;  // tiles on the picture's long side
    bool operator==(const ImportRequest&) const = default;
};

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
    bool vibrationTest = false;              // the vibration panel shows from the start
    // --prefer KEY=VALUE, in the order given; each is checked when it is read.
    std::vector<std::pair<std::string, std::string>> preferences;
    // --import FILE, in the order given, each at the last --import-detail given before it.
    std::vector<ImportRequest> imports;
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
