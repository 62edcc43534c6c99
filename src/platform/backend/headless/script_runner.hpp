#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backend/headless/script_command.hpp"
#include "platform/core/input.hpp"

namespace platform {

class Engine;
class FrameRenderer;

// Runs the engine without a window, frame by frame, as an automation script says.
class ScriptRunner {
public:
    // Adds the game's own keys to a snapshot.
    using GameState = std::function<void(nlohmann::json&)>;

    ScriptRunner(Engine& engine, FrameRenderer& renderer, GameState gameState, double frameSeconds);

    // Reads commands one line at a time and carries each out as soon as it is read, so a
    // driver on a pipe can wait for a dump before it writes the next line. Returns the exit
    // code: 0 at the end of the script (or when the game quits, or after SIGTERM or SIGINT:
    // see termination.hpp), 2 after a bad line, whose message goes to `errors`.
    int run(std::istream& script, std::ostream& errors);

    void execute(const ScriptCommand& command, int lineNumber);

private:
    void runFrames(long long count);
    // The input of the frame `ahead` frames from now (0 = the next one).
    InputEvents& eventsIn(std::size_t ahead);
    // A tap of its own: down in the first frame after every tap already queued, up in the next.
    void tapAt(Vec2 screen);
    // The end asked for by a signal: the pause notification and one more frame.
    void stopOnSignal(int signal);
    void pressKey(script::PressedKey key);
    void writeFile(const std::string& path, const std::string& bytes, int lineNumber) const;
    bool quitting() const;

    Engine& engine_;
    FrameRenderer& renderer_;
    GameState gameState_;
    double frameSeconds_;
    std::deque<InputEvents> queued_;
};

}  // namespace platform
