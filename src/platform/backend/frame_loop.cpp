/*
 * Drives one frame at a time from backend input through the engine to the screen, until a quit
 * request, a missing frame or a last frame latches ended_.
 */
#include "platform/backend/frame_loop.hpp"

#include <string>

#include "platform/backend/backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/services.hpp"
#include "platform/services/termination.hpp"

namespace platform {

FrameLoop::FrameLoop(Engine& engine, Backend& backend) : engine_(engine), backend_(backend) {}

bool FrameLoop::step() {
    if (ended_ || engine_.services().system().quitRequested()) {
        ended_ = true;
        return false;
    }
    std::optional<BackendFrame> frame = backend_.nextFrame();
    if (!frame) {
        ended_ = true;
        return false;
    }
    // Checked after nextFrame(), since a signal can arrive while the backend waits for input; the
    // frame in hand then becomes the last.
    if (const int signal = terminationSignal(); signal != 0) {
        engine_.log().write("stopping on signal " + std::to_string(signal) +
                            ": pausing the app for one more frame");
        frame->last = true;
    }
    if (frame->last) {
        frame->events.pauses.push_back(true);
    }
    engine_.passIdleTime(frame->idleSeconds);
    if (engine_.runFrame(frame->events, frame->seconds, frame->draw)) {
        backend_.present();
    }
    // The last frame has already run by now, so the engine got its pause before false is returned.
    ended_ = frame->last;
    return !ended_;
}

int FrameLoop::run() {
    while (step()) {
    }
    return exitCode();
}

int FrameLoop::exitCode() const {
    return backend_.exitCode();
}

}  // namespace platform
