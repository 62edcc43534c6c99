/*
 * Turns the command line into an Options value, or throws UsageError at the first thing it
 * refuses. parseOptions runs getopt_long over a copy of the words and passes each code to apply,
 * which stores the value, through a checking reader for --screen, --dt and --prefer. The two
 * import options are handled in the loop itself, because their order matters. Rules that tie two
 * options together wait until the last word is read. getopt keeps its position in global
 * variables, so the parse resets them before it starts.
 */
#include "app/options.hpp"

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <string>

#include "conversion/picture_from_photo.hpp"
#include "preferences/preferences.hpp"

// The option list of the manual page (packaging/man/tilepaint.6) is this one, in this order and
// with the same argument names; a test holds the two together.
const char* const kUsage =
    "Usage: tilepaint [OPTION]...\n"
    "  or:  tilepaint --headless [OPTION]... --script FILE\n"
    "Colour pictures by number, in a window or, headless, from a script.\n"
    "\n"
    "  --screen WxH          screen size in pixels (default 540x960; at most 16384 a\n"
    "                        side and 8192x8192 in all)\n"
    "  --data-dir DIR        the game's data folder (default: the per-user one)\n"
    "  --assets DIR          the assets folder (default: the installed one, or the\n"
    "                        source tree's when run from the build folder)\n"
    "  --open C/N            start in the menu and open picture N of category C\n"
    "                        (1 to 4) from it\n"
    "  --prefer KEY=VALUE    set a preference and keep it: autoAdvance=on|off,\n"
    "                        theme=light|night|desktop (may be given more than once)\n"
    "  --import FILE         make a picture of your own from an image (PNG, JPEG,\n"
    "                        WebP, GIF, BMP, TIFF) before the game starts (may be\n"
    "                        given more than once)\n"
    "  --import-detail N     tiles on the long side of the pictures of the --import\n"
    "                        options after it: 32, 48, 64, 96 or 128 (default 64)\n"
    "  --no-mouse-touch      the mouse does not act as a touch\n"
    "  --vibration-test      show the vibration panel at once (F12 in a window)\n"
    "  --editor              run as inside the editing environment\n"
    "  --headless            run without a window (needs --script)\n"
    "  --script FILE         the script of a --headless run; - reads standard input\n"
    "  --dt SECONDS          frame duration of a headless run, 0.0001 to 1\n"
    "                        (default 1/60)\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "\n"
    "Exit status: 0 when the window closes or the script ends; 2 for a usage error,\n"
    "a bad script line, missing assets or no display; 1 for any other failure.\n";

namespace {

// The options without a letter of their own are told apart by codes past every letter's.
enum LongOnly : int {
    // 256 is past the largest unsigned char, so these codes cannot meet 'h', 'V' or an unknown
    // letter that getopt_long reports.
    kHeadless = 256,
    kScript,
    kScreen,
    kDt,
    kDataDir,
    kAssets,
    kOpen,
    kPrefer,
    kImport,
    kImportDetail,
    kVibrationTest,
    kNoMouseTouch,
    kEditor,
};

// The null flag pointers make getopt_long return the last column as the code. The row of zeros
// ends the table, both for getopt_long and for the loops below that stop at a null name.
constexpr option kLongOptions[] = {
    {"headless", no_argument, nullptr, kHeadless},
    {"script", required_argument, nullptr, kScript},
    {"screen", required_argument, nullptr, kScreen},
    {"dt", required_argument, nullptr, kDt},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"assets", required_argument, nullptr, kAssets},
    {"open", required_argument, nullptr, kOpen},
    {"prefer", required_argument, nullptr, kPrefer},
    {"import", required_argument, nullptr, kImport},
    {"import-detail", required_argument, nullptr, kImportDetail},
    {"vibration-test", no_argument, nullptr, kVibrationTest},
    {"no-mouse-touch", no_argument, nullptr, kNoMouseTouch},
    {"editor", no_argument, nullptr, kEditor},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {nullptr, 0, nullptr, 0},
};

// A leading ':' has getopt_long tell a missing value (':') from an unknown option ('?').
constexpr const char* kShortOptions = ":hV";

// Null means that no long option has this code, which is how refusal tells an unknown letter from
// a known option given a value.
const option* optionWithCode(int code) {
    for (const option* entry = kLongOptions; entry->name != nullptr; ++entry) {
        if (entry->val == code) {
            return entry;
        }
    }
    return nullptr;
}

// What getopt_long refused. A letter it does not know, or a value given to an option without
// one, comes with the option's code; a long option it does not know, or that several start
// with, is named from the argument.
std::string refusal(int code, const std::string& argument) {
    // For --help=x the code is 'h', which has a row, so the answer is "--help takes no value". For
    // -x the code is 'x', which has none, so it is "unknown option '-x'".
    if (code != 0) {
        if (const option* entry = optionWithCode(code)) {
            return "--" + std::string(entry->name) + " takes no value";
        }
        return "unknown option '-" + std::string(1, static_cast<char>(code)) + "'";
    }
    // Takes what stands between the dashes and the '='. For "--im=3" the '=' is at 4, so two
    // characters from 2 give "im"; without an '=' the count is huge and substr stops at the end of
    // the word.
    const std::string name = argument.substr(2, argument.find('=') - 2);
    // An empty name, as in "--=x", would be a prefix of every option and list the whole table as
    // candidates.
    if (name.empty()) {
        return "unknown option '" + argument + "'";
    }
    // getopt_long accepts a shortened name when it fits one option. "--im" fits two, so the
    // message lists "--import or --import-detail".
    std::string candidates;
    for (const option* entry = kLongOptions; entry->name != nullptr; ++entry) {
        if (std::string(entry->name).rfind(name, 0) == 0) {
            candidates += (candidates.empty() ? "--" : " or --") + std::string(entry->name);
        }
    }
    if (!candidates.empty()) {
        return "option '--" + name + "' is ambiguous: " + candidates;
    }
    return "unknown option '--" + name + "'";
}

// Accepts the text only when all of it is a number from 1 to the largest int. "12px" stops early,
// an empty text has no digits, and a number too large sets the error; "-5" parses but fails the
// last test.
int positiveInt(const std::string& text, const std::string& what) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) {
        throw UsageError(what + " must be a positive whole number, not '" + text + "'");
    }
    return value;
}

// Splits at the first '=', so "theme=night" becomes theme and night, and a value may itself
// contain '='. The pair is returned as text; it is applied to the player's preferences only once
// the engine exists.
std::pair<std::string, std::string> preferenceOption(const std::string& text) {
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        throw UsageError("--prefer takes KEY=VALUE, not '" + text + "'");
    }
    std::pair<std::string, std::string> preference{text.substr(0, equals), text.substr(equals + 1)};
    // Applied to a throwaway copy so that a bad key or value is refused here as a usage error,
    // before anything starts.
    Preferences trial;
    try {
        applyPreference(trial, preference.first, preference.second);
    } catch (const PreferenceError& error) {
        throw UsageError(std::string("--prefer ") + text + ": " + error.what());
    }
    return preference;
}

void readScreenSize(Options& options, const std::string& size) {
    const auto x = size.find('x');
    if (x == std::string::npos) {
        throw UsageError("--screen takes WIDTHxHEIGHT, not '" + size + "'");
    }
    // Splitting at the first 'x' leaves any second one in the height, so "540x960x2" is refused
    // for its height "960x2".
    options.screenWidth = positiveInt(size.substr(0, x), "the screen width");
    options.screenHeight = positiveInt(size.substr(x + 1), "the screen height");
    if (options.screenWidth > kMaxScreenSide || options.screenHeight > kMaxScreenSide) {
        throw UsageError("--screen " + size + " is too large: each side may have at most " +
                         std::to_string(kMaxScreenSide) + " pixels");
    }
    // A size can pass the side limit and fail here: 16384x4096 is exactly 67108864 pixels and is
    // accepted, 16384x4097 is not. The product is taken as long long, so it does not depend on the
    // side check to stay in range.
    if (static_cast<long long>(options.screenWidth) * options.screenHeight > kMaxScreenPixels) {
        throw UsageError("--screen " + size + " is too large: at most " +
                         std::to_string(kMaxScreenPixels) + " pixels in all (8192x8192)");
    }
}

// The text must be a whole number first; a number that is not on offer then gets the conversion's
// own explanation.
int importDetail(const std::string& text) {
    const int detail = positiveInt(text, "--import-detail");
    if (!isOfferedDetail(detail)) {
        throw UsageError("--import-detail " + text + ": " + detailRefusal(detail));
    }
    return detail;
}

// Reads a plain decimal number, so "1/60" is refused: parsing stops at the slash.
double frameSeconds(const std::string& text) {
    double seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // from_chars also reads "nan", which is neither below the minimum nor above 1, so the finite
    // test is what turns it away.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(seconds) ||
        seconds < kMinFrameSeconds || seconds > 1) {
        throw UsageError("--dt takes seconds from 0.0001 to 1, not '" + text + "'");
    }
    return seconds;
}

// Stores one option. A repeated option replaces its earlier value, except --prefer, whose pairs
// add up in order.
void apply(Options& options, int code, const std::string& value) {
    switch (code) {
        case kHeadless:
            options.headless = true;
            break;
        case kVibrationTest:
            options.vibrationTest = true;
            break;
        case kEditor:
            options.editor = true;
            break;
        case kNoMouseTouch:
            options.mouseAsTouch = false;
            break;
        case 'h':
            options.help = true;
            break;
        case 'V':
            options.version = true;
            break;
        case kScript:
            options.script = value;
            break;
        case kPrefer:
            options.preferences.push_back(preferenceOption(value));
            break;
        case kOpen:
            options.openPicture = value;
            break;
        case kDataDir:
            options.dataFolder = std::filesystem::path(value);
            break;
        case kAssets:
            options.assetsFolder = value;
            break;
        case kScreen:
            readScreenSize(options, value);
            break;
        case kDt:
            options.frameSeconds = frameSeconds(value);
            break;
        // --import and --import-detail arrive here too, already dealt with by parseOptions.
        default:
            break;
    }
}

}  // namespace

// Help and version are only recorded here, so a bad word elsewhere on the line is still reported
// as an error instead.
Options parseOptions(const std::vector<std::string>& arguments,
                     const std::filesystem::path& defaultAssets) {
    Options options;
    options.assetsFolder = defaultAssets;
    // getopt_long reorders what it is given, so it works on a copy of the arguments.
    std::vector<std::string> words{"tilepaint"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not grow or change while argv is in
    // use.
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // The closing null matches the argv main receives and is not counted in argc.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());
    // Zero starts glibc's getopt afresh; its own messages would not say what to try next.
    optind = 0;
    opterr = 0;
    int code = 0;
    // The detail in force while reading: "--import a --import-detail 96 --import b" makes a at the
    // default and b at 96.
    int detail = kDefaultDetail;
    while ((code = getopt_long(argc, argv.data(), kShortOptions, kLongOptions, nullptr)) != -1) {
        if (code == ':') {
            // The letters take no value, so a missing one belongs to a long option and the lookup
            // finds its row.
            throw UsageError("--" + std::string(optionWithCode(optopt)->name) + " needs a value");
        }
        if (code == '?') {
            // optind has already moved past a refused long option, so the word before it is the
            // one to name. For a refused letter refusal goes by the code alone.
            throw UsageError(refusal(optopt, argv[optind - 1]));
        }
        if (code == kImportDetail) {
            detail = importDetail(optarg);
        } else if (code == kImport) {
            options.imports.push_back({optarg, detail});
        }
        // optarg is null for an option without a value, and a std::string cannot be made from
        // null.
        apply(options, code, optarg != nullptr ? optarg : "");
    }
    // getopt_long moves words that are not options to the end, so the first of them is at optind
    // even when it was typed before the options.
    if (optind < argc) {
        throw UsageError("unexpected argument '" + std::string(argv[optind]) +
                         "': tilepaint takes options only");
    }
    if (options.headless && !options.script) {
        throw UsageError("--headless needs --script FILE");
    }
    if (options.script && !options.headless) {
        throw UsageError("--script works with --headless");
    }
    return options;
}
