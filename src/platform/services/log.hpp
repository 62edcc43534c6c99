#pragma once

#include <string>
#include <vector>

namespace platform {

// Plain lines, to standard error and to an in-memory list that tests and snapshots read.
// Lines often quote what files hold; bytes that are not UTF-8 become U+FFFD, so every line
// is valid text for a terminal and for a snapshot's JSON.
class Log {
public:
    explicit Log(bool echoToStderr = true) : echo_(echoToStderr) {}
    void write(const std::string& line);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    bool echo_;
    std::vector<std::string> lines_;
};

}  // namespace platform
