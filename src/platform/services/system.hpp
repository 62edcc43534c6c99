#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/services/log.hpp"
#include "platform/services/process_launcher.hpp"

namespace platform {

// A local calendar date and time; month and day count from 1.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Formats with yyyy (four-digit year), MM, dd, HH (00 to 23), mm, ss (two digits each); every
// other character is copied: "yyyy-MM-dd-HHmmss" gives "2026-12-23-045501".
std::string formatLocalDateTime(const LocalDateTime& time, const std::string& pattern);

// The system's local time now.
LocalDateTime localNow();

// URLs, quitting, the local clock and the editor flag.
class System {
public:
    using Clock = std::function<LocalDateTime()>;

    System(Log& log, std::unique_ptr<ProcessLauncher> launcher, bool editor);

    // Opens an https:// URL with the desktop's default handler. Anything else, or a URL with
    // spaces or control characters, is refused with a log line; so is a failure to start it.
    void openUrl(const std::string& url);

    // Ends the run after this frame, where the game may end itself: a browser's page stays until
    // the player closes it, so there the request does nothing (see refuseQuit).
    void quit() { quitRequested_ = quits_; }
    void refuseQuit() { quits_ = false; }
    bool quitRequested() const { return quitRequested_; }

    std::string localDateTime(const std::string& pattern) const;
    // Replaces the local clock, so tests see a fixed time.
    void setClock(Clock clock) { clock_ = std::move(clock); }

    // True when the game runs inside the editing environment (the --editor flag).
    bool isEditor() const { return editor_; }

    // Also starts the desktop share's viewer.
    ProcessLauncher& launcher() { return *launcher_; }

private:
    Log& log_;
    std::unique_ptr<ProcessLauncher> launcher_;
    bool editor_;
    bool quits_ = true;
    bool quitRequested_ = false;
    Clock clock_ = localNow;
};

}  // namespace platform
