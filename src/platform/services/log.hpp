#pragma once

#include <string>
#include <vector>

namespace platform {

// Plain lines, to standard error and to an in-memory list that tests and snapshots read. On a
// terminal each echoed line starts with "tilepaint: ", as other programs' messages do there;
// elsewhere (a file, a pipe to a driver) it stays as written. Lines often quote what files hold;
// bytes that are not UTF-8 become U+FFFD, so every line is valid text for a terminal and for a
// snapshot's JSON.
class Log {
public:
    explicit Log(bool echoToStderr = true);
    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    bool echo_;
    const char* prefix_;
    std::vector<std::string> lines_;
};

}  // namespace platform
