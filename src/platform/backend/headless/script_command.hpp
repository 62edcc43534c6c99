#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/vec.hpp"

namespace platform {

// One line of an automation script.
namespace script {
struct Frames {
    long long count;
};
struct Seconds {
    double seconds;
};
struct TouchDown {
    int id;
    Vec2 position;
};
struct TouchMove {
    int id;
    Vec2 position;
};
struct TouchUp {
    int id;
};
struct Pointer {
    Vec2 position;
};
struct Wheel {
    Vec2 position;
    float steps;  // notches, positive away from the player
};
struct BackKey {
    bool down;
};
enum class PressedKey { Home, ZoomIn, ZoomOut };
struct KeyPress {
    PressedKey key;
};
struct Pause {
    bool paused;
};
struct Click {
    std::string path;
};
struct TapTile {
    Vec2 world;
};
struct Dump {
    std::string file;
};
struct Screenshot {
    std::string file;
};
struct Nothing {};  // a blank line or a comment
}  // namespace script

using ScriptCommand =
    std::variant<script::Nothing, script::Frames, script::Seconds, script::TouchDown,
                 script::TouchMove, script::TouchUp, script::Pointer, script::BackKey,
                 script::KeyPress, script::Wheel, script::Pause, script::Click, script::TapTile,
                 script::Dump, script::Screenshot>;

// A line that is not a command, with the line number it came from. Control bytes in the
// message (a NUL would end it early) are written as \xNN.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message);
};

// The text with every control byte written as \xNN, so it prints whole on one line.
std::string escapeControlBytes(std::string_view text);

// The most characters of a script's text that a message quotes.
inline constexpr std::size_t kQuotedCharacters = 200;

// The text cut after kQuotedCharacters characters, with "..." after it when it was longer, so a
// message about a long line stays short. A UTF-8 sequence is one character and is kept whole, as
// is any other byte.
std::string cutForMessage(std::string_view text);

// Parses one line; `#` starts a comment. Throws ScriptError for anything malformed.
ScriptCommand parseScriptLine(const std::string& line, int lineNumber);

}  // namespace platform
