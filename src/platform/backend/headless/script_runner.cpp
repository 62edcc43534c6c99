/*
 * Plays a script as a sequence of frames. nextFrame() hands out frames while a `frames` or
 * `seconds` line still has some due, and otherwise reads and executes lines until one makes a
 * frame due, the input ends or an error stops the run. Input lines fill a queue with one entry for
 * each coming frame, which takeFrame() empties from the front. Dumps, screenshots and imports act
 * at once, between frames.
 */
#include "platform/backend/headless/script_runner.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <span>

#include "platform/backend/headless/script_lines.hpp"
#include "platform/backend/headless/snapshot.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/zoom_gestures.hpp"
#include "platform/image/png_codec.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/services/files.hpp"
#include "platform/services/posix_file.hpp"
#include "platform/services/services.hpp"
#include "platform/services/termination.hpp"
#include "platform/ui/ui_system.hpp"

namespace platform {

namespace {

// Taps made by `click` and `tile` use a finger of their own, apart from the script's touches.
constexpr int kTapFinger = 9999;

// Joins several lambdas into one callable, so std::visit picks the one for the command held; a
// command type without a lambda fails to compile.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, FrameRenderer& renderer, ScriptLines& script,
                           GameState gameState, double frameSeconds, std::ostream& errors,
                           ImportFile importFile)
    : engine_(engine),
      renderer_(renderer),
      script_(script),
      gameState_(std::move(gameState)),
      importFile_(std::move(importFile)),
      frameSeconds_(frameSeconds),
      errors_(errors) {}

std::optional<BackendFrame> ScriptRunner::nextFrame() {
    std::string line;
    for (;;) {
        // Once a termination signal has come no more lines are read: the frame that follows
        // brings the pause, and the queued input is dropped.
        if (terminationSignal() != 0) {
            return BackendFrame{{}, frameSeconds_, true};
        }
        if (frameDue()) {
            return takeFrame();
        }
        runsUntil_.reset();
        try {
            if (!script_.next(line)) {
                return BackendFrame{{}, frameSeconds_, true};  // as a signal at this point
            }
            execute(parseScriptLine(line, script_.lineNumber()), script_.lineNumber());
        } catch (const ScriptError& error) {
            errors_ << error.what() << " (the line: \"" << escapeControlBytes(cutForMessage(line))
                    << "\")" << std::endl;
            // Unlike the end of the script, an error gives no last frame, so FrameLoop ends the
            // run without a pause notification.
            exitCode_ = 2;
            return std::nullopt;
        }
    }
}

// runsUntil_ is set 1e-9 s short of the target, so rounding in the clock does not cost an extra
// frame: with a target of 1, a time of 0.9999999999 already counts as there.
bool ScriptRunner::frameDue() const {
    return framesDue_ > 0 || (runsUntil_ && engine_.time() < *runsUntil_);
}

// Uses up one queue entry, and one due frame if `frames` asked for it; under `seconds` framesDue_
// stays 0 and the clock decides. With the queue empty the frame runs without input.
BackendFrame ScriptRunner::takeFrame() {
    if (framesDue_ > 0) {
        --framesDue_;
    }
    BackendFrame frame{{}, frameSeconds_};
    if (!queued_.empty()) {
        frame.events = std::move(queued_.front());
        queued_.pop_front();
    }
    return frame;
}

// Index 0 is the next frame; entries missing up to `ahead` are added empty.
InputEvents& ScriptRunner::eventsIn(std::size_t ahead) {
    while (queued_.size() <= ahead) {
        queued_.emplace_back();
    }
    return queued_[ahead];
}

void ScriptRunner::tapAt(Vec2 screen) {
    // Finds the first entry after the last one that holds a tap, so taps follow one another, each
    // with its down and up in separate frames. With an empty queue a first tap takes entries 0 and
    // 1 and a second one 2 and 3; an entry holding only the script's own touches is shared. After
    // `click` and `frames 1` the up is still queued.
    std::size_t first = queued_.size();
    while (first > 0 &&
           std::none_of(queued_[first - 1].touches.begin(), queued_[first - 1].touches.end(),
                        [](const auto& touch) { return touch.id == kTapFinger; })) {
        --first;
    }
    eventsIn(first).touches.push_back({InputEvents::TouchKind::Down, kTapFinger, screen});
    eventsIn(first + 1).touches.push_back({InputEvents::TouchKind::Up, kTapFinger, screen});
}

void ScriptRunner::pressKey(script::PressedKey key) {
    InputEvents& next = eventsIn(0);
    switch (key) {
        case script::PressedKey::Home:
            next.keys.push_back(Key::Home);
            break;
        case script::PressedKey::ZoomIn:
            // Factors multiply within a frame: two `plus` lines before it zoom by kZoomPerKey
            // squared, and a `plus` and a `minus` cancel out.
            next.zoom *= ZoomGestures::kZoomPerKey;
            break;
        case script::PressedKey::ZoomOut:
            next.zoom /= ZoomGestures::kZoomPerKey;
            break;
    }
}

void ScriptRunner::writeFile(const std::string& path, const std::string& bytes,
                             int lineNumber) const {
    // Written whole, and only over a regular file or under a new name: a script must not
    // replace a link, a device or anything else that is not a file it made.
    try {
        posix_file::writeAtomically(
            path, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
            posix_file::Overwrite::regularFileOnly, false);
    } catch (const FileError& error) {
        // Rethrown as a script error, so a failed write stops the run and names the line.
        throw ScriptError(lineNumber, error.what());
    }
}

// Called only while no frame is due, so `frames` and `seconds` can set their fields outright.
// Input lines with no frame between them share an entry: touches and key presses add up, while the
// pointer and the back key keep the last value.
void ScriptRunner::execute(const ScriptCommand& command, int lineNumber) {
    std::visit(
        Overloaded{
            [](const script::Nothing&) {},
            [&](const script::Frames& c) { framesDue_ = c.count; },
            [&](const script::Seconds& c) { runsUntil_ = engine_.time() + c.seconds - 1e-9; },
            [&](const script::TouchDown& c) {
                eventsIn(0).touches.push_back({InputEvents::TouchKind::Down, c.id, c.position});
            },
            [&](const script::TouchMove& c) {
                eventsIn(0).touches.push_back({InputEvents::TouchKind::Move, c.id, c.position});
            },
            [&](const script::TouchUp& c) {
                eventsIn(0).touches.push_back({InputEvents::TouchKind::Up, c.id, {}});
            },
            [&](const script::Pointer& c) {
                eventsIn(0).pointerMoved = true;
                eventsIn(0).pointer = c.position;
            },
            [&](const script::BackKey& c) { eventsIn(0).backKey = c.down ? 1 : -1; },
            [&](const script::KeyPress& c) { pressKey(c.key); },
            [&](const script::Wheel& c) {
                InputEvents& next = eventsIn(0);
                next.pointerMoved = true;
                next.pointer = c.position;
                next.wheel += c.steps;
            },
            [&](const script::Pause& c) { eventsIn(0).pauses.push_back(c.paused); },
            [&](const script::Click& c) {
                // The button and its position are looked up now, while the tap reaches the engine
                // in later frames. A missing object and one without a screen rectangle give the
                // same error.
                const ObjectRef button = engine_.findByPath(c.path);
                const auto rect = button ? screenRectOf(engine_, button) : std::nullopt;
                if (!rect) {
                    throw ScriptError(lineNumber, "no button at '" + cutForMessage(c.path) + "'");
                }
                tapAt({rect->x + rect->width / 2, rect->y + rect->height / 2});
            },
            [&](const script::TapTile& c) {
                Ref<Camera> camera = Camera::main();
                if (!camera) {
                    throw ScriptError(lineNumber, "tile needs a main camera");
                }
                // The point is taken at z = 0 and projected with the camera as it stands now; a
                // camera move before the tap's frame is not followed.
                const Vec3 screen = camera->worldToScreen({c.world.x, c.world.y, 0});
                tapAt({screen.x, screen.y});
            },
            [&](const script::Dump& c) {
                nlohmann::json state = engineSnapshot(engine_);
                state["gui"] = guiSnapshot(renderer_, engine_.screenHeight());
                state["texts"] = textSnapshot(renderer_, engine_.screenHeight());
                // Called after the engine, GUI and text keys are in place, so the game's keys are
                // added to a filled snapshot.
                gameState_(state);
                // File names and log lines can hold any bytes; the snapshot stays valid UTF-8.
                writeFile(
                    c.file,
                    state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
                    lineNumber);
            },
            [&](const script::Screenshot& c) {
                std::vector<std::uint8_t> png;
                try {
                    png = encodePng(renderer_.lastFrame());
                } catch (const PngError& error) {
                    throw ScriptError(lineNumber, error.what());
                }
                writeFile(c.file, std::string(png.begin(), png.end()), lineNumber);
            },
            [&](const script::Drop& c) { eventsIn(0).droppedFiles.push_back(c.file); },
            [&](const script::Import& c) {
                if (!importFile_) {
                    throw ScriptError(lineNumber, "this run imports no files");
                }
                // An empty string means the import went through; anything else is the reason,
                // reported with the line number. Without a detail on the line, nullopt is passed
                // on.
                if (const std::string refusal = importFile_(c.file, c.detail); !refusal.empty()) {
                    throw ScriptError(lineNumber, refusal);
                }
            },
        },
        command);
}

}  // namespace platform
