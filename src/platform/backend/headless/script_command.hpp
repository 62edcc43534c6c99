#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/core/vec.hpp"
#include "platform/services/log.hpp"  // escapeControlBytes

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
// A picture made from an image file, with the detail given or the game's own.
struct Import {
    std::string file;
    std::optional<int> detail;
};
// A file dropped on the window, as the desktop's drag and drop brings it.
struct Drop {
    std::string file;
};
struct Nothing {};  // a blank line or a comment
}  // namespace script

using ScriptCommand =
    std::variant<script::Nothing, script::Frames, script::Seconds, script::TouchDown,
                 script::TouchMove, script::TouchUp, script::Pointer, script::BackKey,
                 script::KeyPress, script::Wheel, script::Pause, script::Click, script::TapTile,
                 script::Dump, script::Screenshot, script::Import, script::Drop>;

// A line that is not a command, with the line number it came from. Control bytes in the
// message (a NUL would end it early) are written as \xNN.
class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message);
};

// Parses one line; `#` starts a comment. Throws ScriptError for anything malformed.
ScriptCommand parseScriptLine(const std::string& line, int lineNumber);

}  // namespace platform
