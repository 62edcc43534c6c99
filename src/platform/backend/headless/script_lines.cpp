/*
 * Reads script lines straight from a descriptor through a fixed buffer. open() accepts a regular
 * file, a pipe or standard input; next() then gathers a line from the unread part of the buffer
 * and calls fill() when that runs out before a line break. Bytes after the break stay in the
 * buffer for the following call, and once the input has ended it is not read again.
 */
#include "platform/backend/headless/script_lines.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/backend/backend.hpp"
#include "platform/backend/headless/script_command.hpp"
#include "platform/services/posix_file.hpp"
#include "platform/services/termination.hpp"

namespace platform {

namespace {

constexpr std::size_t kReadBytes = 16 * 1024;

[[noreturn]] void refuse(const std::string& name, const std::string& why) {
    throw BackendError("cannot read the script " + name + ": " + why);
}

void refuseKind(const std::string& name, mode_t mode) {
    if (!S_ISREG(mode) && !S_ISFIFO(mode)) {
        refuse(name,
               posix_file::kindOf(mode) + "; a script is a file, a pipe, or - for standard input");
    }
}

}  // namespace

ScriptLines ScriptLines::open(const std::string& name) {
    if (name == "-") {
        // Not owned, so the destructor leaves standard input open.
        return ScriptLines(STDIN_FILENO, false);
    }
    // Looked at before it is opened, since opening a device can itself do something; looked at
    // again once open, in case the name was given to something else in between.
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0) {
        refuse(name, std::strerror(errno));
    }
    refuseKind(name, info.st_mode);
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        refuse(name, std::strerror(errno));
    }
    // Wrapped before the second check, so the destructor closes the descriptor if that check
    // throws.
    ScriptLines lines(descriptor, true);
    if (::fstat(descriptor, &info) != 0) {
        refuse(name, std::strerror(errno));
    }
    refuseKind(name, info.st_mode);
    return lines;
}

ScriptLines::ScriptLines(int descriptor, bool owned)
    : descriptor_(descriptor), owned_(owned), buffer_(kReadBytes) {}

// The source gives up ownership, so the descriptor is closed once, by the object that took it.
ScriptLines::ScriptLines(ScriptLines&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      owned_(std::exchange(other.owned_, false)),
      buffer_(std::move(other.buffer_)),
      start_(other.start_),
      end_(other.end_),
      ended_(other.ended_),
      lineNumber_(other.lineNumber_) {}

ScriptLines::~ScriptLines() {
    if (owned_) {
        ::close(descriptor_);
    }
}

// Overwrites the buffer from its start, so it must be called only when the bytes in it are used
// up. A read from a pipe returns what has arrived without waiting for a full buffer, so a single
// line can be handed on at once.
bool ScriptLines::fill() {
    for (;;) {
        const ssize_t count = ::read(descriptor_, buffer_.data(), buffer_.size());
        if (count > 0) {
            start_ = 0;
            end_ = static_cast<std::size_t>(count);
            return true;
        }
        // A termination signal interrupts a waiting read, or has closed standard input.
        if (count == 0 || terminationSignal() != 0) {
            return false;
        }
        if (errno != EINTR) {
            throw ScriptError(lineNumber_ + 1,
                              std::string("cannot read the script: ") + std::strerror(errno));
        }
    }
}

bool ScriptLines::next(std::string& line) {
    line.clear();
    const int number = lineNumber_ + 1;
    for (;;) {
        const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(start_);
        const auto end = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto lineEnd = std::find(begin, end, '\n');
        line.append(begin, lineEnd);
        start_ = static_cast<std::size_t>(lineEnd - buffer_.begin());
        // Checked before more is read, so the line grows by at most one buffer past the limit.
        // 65536 bytes pass, 65537 do not.
        if (line.size() > kMaxLineBytes) {
            line.resize(kMaxLineBytes);
            lineNumber_ = number;
            throw ScriptError(number, "the line is longer than 64 KiB (" +
                                          std::to_string(kMaxLineBytes) + " bytes)");
        }
        if (lineEnd != end) {
            ++start_;  // past the line break
            lineNumber_ = number;
            return true;
        }
        if (ended_ || !fill()) {
            ended_ = true;
            start_ = end_ = 0;
            // Text after the last line break still counts as a line, and the call after it returns
            // false. A blank line inside the script has already returned true above.
            if (line.empty()) {
                return false;
            }
            lineNumber_ = number;
            return true;
        }
    }
}

}  // namespace platform
