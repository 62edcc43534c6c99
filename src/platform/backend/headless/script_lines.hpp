#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// An automation script read one line at a time from a file, a pipe or standard input, each line
// handed on as soon as it has arrived, so a driver on a pipe can wait for what a line does
// before it writes the next. A line holds at most kMaxLineBytes: reading stops at a longer one
// (an endless input without line breaks), so a script never costs more memory than that.
class ScriptLines {
public:
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    // The script named on the command line: "-" is standard input, anything else must be a
    // regular file or a pipe (a FIFO, opened for reading, which waits for its writer). Throws
    // BackendError naming it when it is something else (a folder, a device, a socket) or cannot
    // be opened.
    static ScriptLines open(const std::string& name);

    // Reads from a descriptor; closes it at the end when `owned`.
    ScriptLines(int descriptor, bool owned);
    ScriptLines(ScriptLines&& other) noexcept;
    ScriptLines& operator=(ScriptLines&&) = delete;
    ~ScriptLines();

    // The next line, without its line break, into `line`; false at the end of the input (or
    // once a termination signal has cut the read short). Throws ScriptError naming the line for
    // a line longer than kMaxLineBytes (`line` then holds its first kMaxLineBytes bytes) and for
    // a read that fails.
    bool next(std::string& line);
    // The number of the line read last, from 1.
    int lineNumber() const { return lineNumber_; }

private:
    // Reads more bytes into the buffer; false at the end of the input.
    bool fill();

    int descriptor_;
    bool owned_;
    std::vector<char> buffer_;
    std::size_t start_ = 0;  // the unread bytes are [start_, end_)
    std::size_t end_ = 0;
    bool ended_ = false;
    int lineNumber_ = 0;
};

}  // namespace platform
