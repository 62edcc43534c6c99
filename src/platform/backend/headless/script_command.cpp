/*
 * Turns one line of script text into a typed command, or throws a ScriptError carrying the line
 * number. The line is first split into words with any comment cut off; then the first word picks
 * the command, and its branch checks the argument count and converts the arguments. Parsing
 * changes nothing outside the line, so a malformed line is refused before any of it takes effect.
 */
#include "platform/backend/headless/script_command.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace platform {

namespace {

// A word of the script, quoted and cut for a message.
std::string quoted(const std::string& word) {
    return "'" + cutForMessage(word) + "'";
}

// The words of one line, word 0 being the command name. The checks quote word 0 in their messages,
// so they need a line that is not empty; parseScriptLine returns for an empty one before it asks
// for a word.
class Words {
public:
    // Split by hand: a string stream per line costs more than the rest of a script's run.
    Words(const std::string& line, int number) : number_(number) {
        static constexpr std::string_view kSpace = " \t\n\v\f\r";
        // The first '#' ends the text wherever it stands, even inside a word, so a path cannot
        // hold one. Without a '#', find gives npos and substr keeps the whole line.
        const std::string_view text = std::string_view(line).substr(0, line.find('#'));
        for (std::size_t at = text.find_first_not_of(kSpace); at != std::string_view::npos;) {
            // The last word may have no space after it: find_first_of then gives npos, which min
            // turns into the end of the text.
            const std::size_t end = std::min(text.find_first_of(kSpace, at), text.size());
            words_.emplace_back(text.substr(at, end - at));
            at = text.find_first_not_of(kSpace, end);
        }
    }
    bool empty() const { return words_.empty(); }
    const std::string& word(std::size_t i) const {
        if (i >= words_.size()) {
            throw ScriptError(number_, quoted(words_[0]) + " needs more arguments");
        }
        return words_[i];
    }
    // The count includes the command name: `wheel` expects 4 words and reports 3 arguments.
    void expectCount(std::size_t count) const {
        if (words_.size() != count) {
            throw ScriptError(number_, quoted(words_[0]) + " takes " + std::to_string(count - 1) +
                                           " argument(s), got " +
                                           std::to_string(words_.size() - 1));
        }
    }
    // The rest of the line from word i on, for paths with spaces in object names.
    std::string rest(std::size_t i) const {
        // Words are joined with single spaces, so a run of spaces or a tab in a path comes back as
        // one space. With no word i, word() throws.
        std::string joined = word(i);
        for (std::size_t k = i + 1; k < words_.size(); ++k) {
            joined += " " + words_[k];
        }
        return joined;
    }
    template <class T>
    T number(std::size_t i) const {
        const std::string& text = word(i);
        T value{};
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // from_chars stops at the first character it cannot use, so the end is compared too:
        // `12px` reads 12 and is still refused. A value out of range for T sets the error and gets
        // the same message.
        if (error != std::errc() || end != text.data() + text.size()) {
            throw ScriptError(number_, quoted(text) + " is not a number");
        }
        // from_chars accepts `inf` and `nan` for floating-point types; a NaN would also pass the
        // later `seconds < 0` check.
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) {
                throw ScriptError(number_, quoted(text) + " is not a finite number");
            }
        }
        return value;
    }
    float coordinate(std::size_t i) const { return number<float>(i); }

private:
    int number_;
    std::vector<std::string> words_;
};

}  // namespace

ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error("script line " + std::to_string(line) + ": " +
                         escapeControlBytes(message)) {}

ScriptCommand parseScriptLine(const std::string& line, int lineNumber) {
    const Words w(line, lineNumber);
    if (w.empty()) {
        return script::Nothing{};
    }
    const std::string& name = w.word(0);
    if (name == "frames" || name == "seconds") {
        w.expectCount(2);
        if (name == "frames") {
            const auto count = w.number<long long>(1);
            if (count < 0) {
                throw ScriptError(lineNumber, "frames needs a count of 0 or more");
            }
            return script::Frames{count};
        }
        const auto seconds = w.number<double>(1);
        if (seconds < 0) {
            throw ScriptError(lineNumber, "seconds needs 0 or more");
        }
        return script::Seconds{seconds};
    }
    if (name == "touch") {
        const std::string& kind = w.word(1);
        if (kind == "down" || kind == "move") {
            w.expectCount(5);
            const int id = w.number<int>(2);
            const Vec2 at{w.coordinate(3), w.coordinate(4)};
            if (kind == "down") {
                return script::TouchDown{id, at};
            }
            return script::TouchMove{id, at};
        }
        if (kind == "up") {
            w.expectCount(3);
            return script::TouchUp{w.number<int>(2)};
        }
        throw ScriptError(lineNumber, "touch takes down, move or up, not " + quoted(kind));
    }
    if (name == "pointer") {
        w.expectCount(3);
        return script::Pointer{{w.coordinate(1), w.coordinate(2)}};
    }
    if (name == "wheel") {
        w.expectCount(4);
        return script::Wheel{{w.coordinate(1), w.coordinate(2)}, w.coordinate(3)};
    }
    if (name == "key") {
        const std::string& what = w.word(1);
        if (what == "home" || what == "plus" || what == "minus") {
            w.expectCount(2);
            return script::KeyPress{what == "home"   ? script::PressedKey::Home
                                    : what == "plus" ? script::PressedKey::ZoomIn
                                                     : script::PressedKey::ZoomOut};
        }
        // The one-word keys have returned by now, so what is left must be the back key, with its
        // separate down and up: `key down back`.
        w.expectCount(3);
        if (w.word(2) != "back" || (what != "down" && what != "up")) {
            throw ScriptError(lineNumber,
                              "key takes 'down back', 'up back', 'home', 'plus' or 'minus'");
        }
        return script::BackKey{what == "down"};
    }
    if (name == "pause" || name == "resume") {
        w.expectCount(1);
        return script::Pause{name == "pause"};
    }
    if (name == "click") {
        return script::Click{w.rest(1)};
    }
    if (name == "tile") {
        w.expectCount(3);
        return script::TapTile{{w.coordinate(1), w.coordinate(2)}};
    }
    if (name == "dump" || name == "screenshot") {
        const std::string file = w.rest(1);
        if (name == "dump") {
            return script::Dump{file};
        }
        return script::Screenshot{file};
    }
    if (name == "drop") {
        return script::Drop{w.rest(1)};
    }
    if (name == "import") {
        // A last word that is a whole number is the detail; the rest, spaces and all, the file.
        const std::string file = w.rest(1);
        const std::size_t space = file.find_last_of(' ');
        // `import my cat.png 64` splits at the last space into the file `my cat.png` and detail
        // 64. In `import 64` the joined text has no space, so 64 is the file name.
        if (space != std::string::npos) {
            int detail = 0;
            const std::string last = file.substr(space + 1);
            const auto [end, error] =
                std::from_chars(last.data(), last.data() + last.size(), detail);
            // A last word that is only partly a number, such as `2.png`, leaves end short of the
            // word's end, and the whole text stays the file name.
            if (error == std::errc() && end == last.data() + last.size()) {
                return script::Import{file.substr(0, space), detail};
            }
        }
        return script::Import{file, std::nullopt};
    }
    throw ScriptError(lineNumber, "unknown command " + quoted(name));
}

}  // namespace platform
