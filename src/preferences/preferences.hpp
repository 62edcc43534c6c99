#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {
class Engine;
class Files;
class Log;
}  // namespace platform

// The look of both scenes: the day look, the night look, or whichever the desktop uses.
enum class ThemeChoice { light, night, desktop };

// Where the desktop window last stood and how large it was, in the desktop's units.
struct WindowPlace {
    // A side beyond this, or a corner further than kFurthestCorner from the desktop's origin,
    // comes from no real desktop: the file is refused as a whole.
    static constexpr int kLargestSide = 16384;
    static constexpr int kFurthestCorner = 65536;

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const WindowPlace&) const = default;
};

// The player's own choices. They live in a file of their own, apart from the stored settings,
// which every start of a run clears.
struct Preferences {
    bool autoAdvance = false;  // on: a completed colour selects the next one with tiles left
    ThemeChoice theme = ThemeChoice::light;

    bool operator==(const Preferences&) const = default;
};

const char* themeName(ThemeChoice theme);

// {"autoAdvance": false, "theme": "light"}: the snapshot's form, and the file's, which adds
// "window": {"x", "y", "width", "height"} once the window has kept its place.
nlohmann::json preferencesJson(const Preferences& preferences);

// A KEY=VALUE that names no preference or no value of it.
class PreferenceError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Sets one preference from its text form ("autoAdvance" "on"/"off", "theme"
// "light"/"night"/"desktop"). Throws PreferenceError naming what it refuses.
void applyPreference(Preferences& preferences, const std::string& key, const std::string& value);

// The preferences in preferences.json in the folder of `files`. Every change is written at once,
// atomically. A file that cannot be read or holds anything but known keys with valid values
// reads as the defaults, with one log line, and stays as it is until the next change.
class PreferencesStore {
public:
    static constexpr const char* kFileName = "preferences.json";

    // With `formerPlace`, the folder where earlier versions kept the file: a file there is moved
    // into the folder of `files` when that holds none yet (copied, flushed, then removed, so a
    // cut move leaves both and the next start removes the old one).
    PreferencesStore(platform::Files& files, platform::Log& log,
                     platform::Files* formerPlace = nullptr);

    const Preferences& get() const { return preferences_; }
    // Keeps the new choices and writes them; a failed write is one log line and they stay in
    // memory. Counts the change, so looks built from the old choices can tell.
    void set(const Preferences& preferences);
    int changes() const { return changes_; }

    // Where the desktop window last closed; none until it first has, or when the file was
    // refused. Kept with the choices and written the same way, without counting as a change.
    const std::optional<WindowPlace>& window() const { return window_; }
    void setWindow(const WindowPlace& place);

private:
    void moveFrom(platform::Files& formerPlace);
    void load();
    void write();

    platform::Files& files_;
    platform::Log& log_;
    std::filesystem::path path_;
    Preferences preferences_;
    std::optional<WindowPlace> window_;
    int changes_ = 0;
};

// The engine's one store, read on first use from the data folder, or from the folder that
// keepPreferencesIn chose.
PreferencesStore& preferencesOf(const platform::Engine& engine);

// Keeps the engine's preferences in `folder` (made when missing) instead of the data
// folder, moving a preferences.json the data folder holds there. Call it before the first
// preferencesOf.
void keepPreferencesIn(const platform::Engine& engine, const std::filesystem::path& folder);
