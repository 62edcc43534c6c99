#include "app/options.hpp"

#include <charconv>
#include <cmath>
#include <string>

#include "preferences/preferences.hpp"

const char* const kUsage =
    "usage: tilepaint [options]\n"
    "  --headless            run without a window (needs --script)\n"
    "  --script FILE         automation script for --headless; - reads standard input\n"
    "  --screen WxH          screen size in pixels (default 540x960; at most 16384 a side\n"
    "                        and 8192x8192 in all)\n"
    "  --dt SECONDS          frame duration of a headless run, 0.0001 to 1 (default 1/60)\n"
    "  --data-dir DIR        the game's data folder (default: the per-user data folder)\n"
    "  --assets DIR          the assets folder (default: the installed one, or the source\n"
    "                        tree's when run from the build folder)\n"
    "  --open C/N            start in the menu and open picture N of category C (1 to 4)\n"
    "                        from it\n"
    "  --prefer KEY=VALUE    set a preference and keep it: autoAdvance=on|off,\n"
    "                        theme=light|night|desktop (may be given more than once)\n"
    "  --vibration-test      show the vibration panel over the game (F12 in a window)\n"
    "  --no-mouse-touch      the mouse does not act as a touch\n"
    "  --editor              run as inside the editing environment\n"
    "  --version             the game's version\n"
    "  --help                this text\n";

namespace {

int positiveInt(const std::string& text, const std::string& what) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        throw UsageError(what + " must be a positive whole number, not '" + text + "'");
    }
    return value;
}

std::pair<std::string, std::string> preferenceOption(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        throw UsageError("--prefer takes KEY=VALUE, not '" + text + "'");
    }
    std::pair<std::string, std::string> preference{text.substr(0, equals), text.substr(equals + 1)};
    Preferences trial;
    try {
        applyPreference(trial, preference.first, preference.second);
    } catch (const PreferenceError& error) {
        throw UsageError(std::string("--prefer ") + text + ": " + error.what());
    }
    return preference;
}

}  // namespace

Options parseOptions(const std::vector<std::string>& arguments,
                     const std::filesystem::path& defaultAssets) {
    Options options;
    options.assetsFolder = defaultAssets;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) {
                throw UsageError(option + " needs a value");
            }
            return arguments[++i];
        };
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--vibration-test") {
            options.vibrationTest = true;
        } else if (option == "--editor") {
            options.editor = true;
        } else if (option == "--no-mouse-touch") {
            options.mouseAsTouch = false;
        } else if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--version") {
            options.version = true;
        } else if (option == "--script") {
            options.script = value();
        } else if (option == "--prefer") {
            options.preferences.push_back(preferenceOption(value()));
        } else if (option == "--open") {
            options.openPicture = value();
        } else if (option == "--data-dir") {
            options.dataFolder = std::filesystem::path(value());
        } else if (option == "--assets") {
            options.assetsFolder = value();
        } else if (option == "--screen") {
            const std::string& size = value();
            const auto x = size.find('x');
            if (x == std::string::npos) {
                throw UsageError("--screen takes WIDTHxHEIGHT, not '" + size + "'");
            }
            options.screenWidth = positiveInt(size.substr(0, x), "the screen width");
            options.screenHeight = positiveInt(size.substr(x + 1), "the screen height");
            if (options.screenWidth > kMaxScreenSide || options.screenHeight > kMaxScreenSide) {
                throw UsageError("--screen " + size + " is too large: each side may have at most " +
                                 std::to_string(kMaxScreenSide) + " pixels");
            }
            if (static_cast<long long>(options.screenWidth) * options.screenHeight >
                kMaxScreenPixels) {
                throw UsageError("--screen " + size + " is too large: at most " +
                                 std::to_string(kMaxScreenPixels) + " pixels in all (8192x8192)");
            }
        } else if (option == "--dt") {
            const std::string& text = value();
            double seconds = 0;
            const auto [end, error] =
                std::from_chars(text.data(), text.data() + text.size(), seconds);
            if (error != std::errc() || end != text.data() + text.size() ||
                !std::isfinite(seconds) || seconds < kMinFrameSeconds || seconds > 1) {
                throw UsageError("--dt takes seconds from 0.0001 to 1, not '" + text + "'");
            }
            options.frameSeconds = seconds;
        } else {
            throw UsageError("unknown option '" + option + "'");
        }
    }
    if (options.headless && !options.script) {
        throw UsageError("--headless needs --script FILE");
    }
    if (options.script && !options.headless) {
        throw UsageError("--script works with --headless");
    }
    return options;
}
