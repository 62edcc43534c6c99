#include "platform/services/log.hpp"

#include <unistd.h>
#include <utf8.h>

#include <cstdio>

namespace platform {

Log::Log(bool echoToStderr)
    : echo_(echoToStderr), prefix_(echoToStderr && ::isatty(STDERR_FILENO) ? "tilepaint: " : "") {}

void Log::write(const std::string& line) {
    lines_.push_back(utf8::is_valid(line.begin(), line.end()) ? line : utf8::replace_invalid(line));
    if (echo_) {
        std::fprintf(stderr, "%s%s\n", prefix_, lines_.back().c_str());
    }
}

}  // namespace platform
