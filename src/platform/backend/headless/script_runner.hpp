#pragma once

#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backend/backend.hpp"
#include "platform/backend/headless/script_command.hpp"
#include "platform/core/input.hpp"

namespace platform {

class Engine;
class FrameRenderer;
class ScriptLines;

// The headless backend: the engine runs without a window, frame by frame, as an automation
// script says, drawing offscreen with a fixed frame length.
class ScriptRunner final : public Backend {
public:
    // Adds the game's own keys to a snapshot.
    using GameState = std::function<void(nlohmann::json&)>;
    // Carries out an `import` line: the game makes a picture of the file. What comes of the
    // file is the game's to tell; the text returned, when not empty, makes the line a bad one
    // (a detail the game does not offer).
    using ImportFile =
        std::function<std::string(const std::string& file, std::optional<int> detail)>;

    // A bad line's message goes to `errors`. Without importFile an `import` line is a bad one.
    ScriptRunner(Engine& engine, FrameRenderer& renderer, ScriptLines& script, GameState gameState,
                 double frameSeconds, std::ostream& errors, ImportFile importFile = nullptr);

    // Carries out the script's lines as they are read, up to the next that runs a frame (so a
    // driver on a pipe can wait for a dump before it writes the next line), and gives that
    // frame's input. The end of the script is the last frame, which brings the pause as a
    // termination signal does; a bad line ends the run at once with exit code 2.
    std::optional<BackendFrame> nextFrame() override;
    // The frame stays in the offscreen surface, where screenshots read it.
    void present() override {}
    // 0, or 2 after a bad line.
    int exitCode() const override { return exitCode_; }

private:
    bool frameDue() const;
    BackendFrame takeFrame();
    void execute(const ScriptCommand& command, int lineNumber);
    // The input of the frame `ahead` frames from now (0 = the next one).
    InputEvents& eventsIn(std::size_t ahead);
    // A tap of its own: down in the first frame after every tap already queued, up in the next.
    void tapAt(Vec2 screen);
    void pressKey(script::PressedKey key);
    void writeFile(const std::string& path, const std::string& bytes, int lineNumber) const;

    Engine& engine_;
    FrameRenderer& renderer_;
    ScriptLines& script_;
    GameState gameState_;
    ImportFile importFile_;
    double frameSeconds_;
    std::ostream& errors_;
    std::deque<InputEvents> queued_;
    long long framesDue_ = 0;          // still to run for a `frames` line
    std::optional<double> runsUntil_;  // the game time a `seconds` line runs to
    int exitCode_ = 0;
};

}  // namespace platform
