/*
 * Reads, checks and writes the player's choices and the window's place as one small JSON file, and
 * gives each engine its store. Building a store first moves a file over from a former folder, if
 * one is named, then loads; from there on memory is what callers read, and both setters rewrite
 * the whole file from it. Parsing is all or nothing: the helpers throw on the first thing they do
 * not accept, and load() turns that into the defaults and a log line.
 */
#include "preferences/preferences.hpp"

#include <array>
#include <memory>
#include <span>

#include "platform/core/engine.hpp"
#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "platform/services/services.hpp"
#include "platform/services/shallow_json.hpp"

namespace {

constexpr const char* kAutoAdvanceKey = "autoAdvance";
constexpr const char* kThemeKey = "theme";
constexpr const char* kWindowKey = "window";
// The order matters: windowPlaceFrom takes the first two as corners and the last two as sides, and
// fills WindowPlace in this order.
constexpr std::array<const char*, 4> kWindowFields{"x", "y", "width", "height"};

// Compares with themeName's own words, so reading and writing share one spelling. A new theme has
// to join this list as well, or its name is refused.
ThemeChoice themeNamed(const std::string& name) {
    for (const ThemeChoice theme : {ThemeChoice::light, ThemeChoice::night, ThemeChoice::desktop}) {
        if (name == themeName(theme)) {
            return theme;
        }
    }
    throw PreferenceError("the theme is light, night or desktop, not '" + platform::excerpt(name) +
                          "'");
}

// A whole number from lowest to highest; none for anything else (a huge unsigned one included).
std::optional<int> integerIn(const nlohmann::json& value, long long lowest, long long highest) {
    // Asked first because the JSON library counts unsigned numbers as integers too:
    // 18446744073709551615 read as a long long would become -1, which passes for a corner. The
    // bound is cast to unsigned here, so highest must not be negative.
    if (value.is_number_unsigned()) {
        const auto number = value.get<unsigned long long>();
        if (number > static_cast<unsigned long long>(highest) ||
            static_cast<long long>(number) < lowest) {
            return std::nullopt;
        }
        return static_cast<int>(number);
    }
    // Negative whole numbers come here; a fraction, a string or a number written as 900.0 is no
    // integer and gives none.
    if (!value.is_number_integer() || value.get<long long>() < lowest ||
        value.get<long long>() > highest) {
        return std::nullopt;
    }
    return static_cast<int>(value.get<long long>());
}

// {"x": 10, "y": 20, "width": 900, "height": 600}: every field once, whole numbers of a real
// desktop's range.
WindowPlace windowPlaceFrom(const nlohmann::json& value) {
    // Four entries, with each of the four names found below, leave no room for an unknown field.
    if (!value.is_object() || value.size() != kWindowFields.size()) {
        throw PreferenceError("the window's place " + platform::jsonExcerpt(value) +
                              " is not an object of x, y, width and height");
    }
    std::array<int, 4> fields{};
    for (std::size_t i = 0; i < kWindowFields.size(); ++i) {
        const auto found = value.find(kWindowFields[i]);
        // Corners may be negative, sides start at 1: x -1200 is accepted, width 0 is refused.
        const bool side = i >= 2;
        const std::optional<int> number =
            found == value.end()
                ? std::nullopt
                : integerIn(*found, side ? 1 : -WindowPlace::kFurthestCorner,
                            side ? WindowPlace::kLargestSide : WindowPlace::kFurthestCorner);
        if (!number) {
            throw PreferenceError("the window's place " + platform::jsonExcerpt(value) +
                                  " has no usable " + kWindowFields[i]);
        }
        fields[i] = *number;
    }
    return {fields[0], fields[1], fields[2], fields[3]};
}

struct StoredPreferences {
    Preferences preferences;
    std::optional<WindowPlace> window;
};

StoredPreferences parsePreferences(const std::vector<std::uint8_t>& bytes) {
    const nlohmann::json document = platform::parseShallowJson(bytes);
    if (!document.is_object()) {
        throw PreferenceError(std::string("it holds a JSON ") + document.type_name() +
                              ", not an object");
    }
    StoredPreferences stored;
    for (const auto& [key, value] : document.items()) {
        // A known key with a value of the wrong type fails its test and ends in the last branch:
        // "theme": 3 is refused like an unknown key. A key that is absent keeps its default.
        if (key == kAutoAdvanceKey && value.is_boolean()) {
            stored.preferences.autoAdvance = value.get<bool>();
        } else if (key == kThemeKey && value.is_string()) {
            stored.preferences.theme = themeNamed(value.get<std::string>());
        } else if (key == kWindowKey) {
            stored.window = windowPlaceFrom(value);
        } else {
            throw PreferenceError("\"" + platform::excerpt(key) +
                                  "\": " + platform::jsonExcerpt(value) + " is no preference");
        }
    }
    return stored;
}

// Holds the engine's store; made on first use, when the engine's files are there, with the
// files of its own folder when keepPreferencesIn chose one.
struct PreferencesSlot {
    // Declared before the store, so destroyed after it: the store keeps a reference to these
    // files.
    std::unique_ptr<platform::Files> ownFolder;
    std::unique_ptr<PreferencesStore> store;
};

}  // namespace

const char* themeName(ThemeChoice theme) {
    switch (theme) {
        case ThemeChoice::night:
            return "night";
        case ThemeChoice::desktop:
            return "desktop";
        case ThemeChoice::light:
            break;
    }
    return "light";
}

nlohmann::json preferencesJson(const Preferences& preferences) {
    return {{kAutoAdvanceKey, preferences.autoAdvance}, {kThemeKey, themeName(preferences.theme)}};
}

// Each value is checked before it is assigned, so a throw leaves the preferences as they were.
void applyPreference(Preferences& preferences, const std::string& key, const std::string& value) {
    if (key == kAutoAdvanceKey) {
        if (value != "on" && value != "off") {
            throw PreferenceError("autoAdvance is on or off, not '" + value + "'");
        }
        preferences.autoAdvance = value == "on";
    } else if (key == kThemeKey) {
        preferences.theme = themeNamed(value);
    } else {
        throw PreferenceError("no preference is called '" + key + "' (autoAdvance, theme)");
    }
}

PreferencesStore::PreferencesStore(platform::Files& files, platform::Log& log,
                                   platform::Files* formerPlace)
    : files_(files), log_(log), path_(platform::Files::join(files.dataFolder(), kFileName)) {
    // Comes before load(), which then reads the file just moved.
    if (formerPlace != nullptr) {
        moveFrom(*formerPlace);
    }
    load();
}

// Every point of the move can be cut: until the new file is whole on the disk the old one is
// read again at the next start, and after it the new one is, the old one being then removed.
void PreferencesStore::moveFrom(platform::Files& formerPlace) {
    const std::filesystem::path old = platform::Files::join(formerPlace.dataFolder(), kFileName);
    if (!formerPlace.exists(old)) {
        return;
    }
    // A file already in the new folder wins: the old one is not compared with it, only removed.
    if (!files_.exists(path_)) {
        try {
            files_.writeAllBytes(path_, formerPlace.readAllBytes(old));
        } catch (const platform::FileError& error) {
            // The old file stays for another try at the next start. If a change is saved in the
            // new folder before that, the new file wins then and the old choices are dropped.
            log_.write(std::string("preferences not moved: ") + error.what());
            return;
        }
        // A copy held only in memory ends with the run, so removing the old file now would lose
        // the choices.
        if (files_.inMemory()) {
            return;  // the new folder takes no files: the old one stays for the next start
        }
        log_.write("moved the preferences from " + old.string() + " to " + path_.string());
    }
    if (!formerPlace.inMemory()) {
        // The error code keeps a failed removal from throwing out of the constructor.
        std::error_code error;
        std::filesystem::remove(old, error);  // one that stays is no longer read
    }
}

void PreferencesStore::load() {
    if (!files_.exists(path_)) {
        return;
    }
    try {
        // Parsed into a local first, so a throw halfway leaves no mix of file values and defaults.
        // One bad entry costs the rest: a valid theme beside an unusable window is dropped too.
        StoredPreferences stored = parsePreferences(files_.readAllBytes(path_));
        preferences_ = stored.preferences;
        window_ = stored.window;
    } catch (const std::exception& error) {
        preferences_ = {};
        window_.reset();
        log_.write("preferences file " + path_.string() + " is unreadable (" + error.what() +
                   "); using the defaults");
    }
}

void PreferencesStore::set(const Preferences& preferences) {
    preferences_ = preferences;
    // Counts each call, even one with equal choices or one whose write then fails, since memory
    // has taken the new value either way.
    ++changes_;
    write();
}

void PreferencesStore::setWindow(const WindowPlace& place) {
    window_ = place;
    write();
}

void PreferencesStore::write() {
    nlohmann::json json = preferencesJson(preferences_);
    // Without a known place the key is left out. Writing zeros instead would make the next load
    // refuse the file, choices included, as a width must be at least 1.
    if (window_) {
        json[kWindowKey] = {{kWindowFields[0], window_->x},
                            {kWindowFields[1], window_->y},
                            {kWindowFields[2], window_->width},
                            {kWindowFields[3], window_->height}};
    }
    const std::string text = json.dump(2) + "\n";
    try {
        files_.writeAllBytes(
            path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    } catch (const platform::FileError& error) {
        log_.write(std::string("preferences not saved, kept in memory: ") + error.what());
    }
}

PreferencesStore& preferencesOf(const platform::Engine& engine) {
    PreferencesSlot& slot = engine.layerState<PreferencesSlot>();
    if (!slot.store) {
        platform::Services& services = engine.services();
        slot.store = std::make_unique<PreferencesStore>(services.files(), services.log());
    }
    return *slot.store;
}

// Replaces the slot's store, so a reference taken from preferencesOf earlier would dangle; hence
// the call before first use. The engine's own files are passed as the former place.
void keepPreferencesIn(const platform::Engine& engine, const std::filesystem::path& folder) {
    PreferencesSlot& slot = engine.layerState<PreferencesSlot>();
    platform::Services& services = engine.services();
    slot.ownFolder = std::make_unique<platform::Files>(folder, services.log());
    slot.store =
        std::make_unique<PreferencesStore>(*slot.ownFolder, services.log(), &services.files());
}
