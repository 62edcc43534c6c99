#pragma once

#include <string>
#include <vector>

namespace platform {

// Plain lines, to standard error and to an in-memory list that tests and snapshots read.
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
