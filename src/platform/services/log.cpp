#include "platform/services/log.hpp"

#include <utf8.h>

#include <cstdio>

namespace platform {

void Log::write(const std::string& line) {
    lines_.push_back(utf8::is_valid(line.begin(), line.end()) ? line : utf8::replace_invalid(line));
    if (echo_) {
        std::fprintf(stderr, "%s\n", lines_.back().c_str());
    }
}

}  // namespace platform
