#include "platform/services/log.hpp"

#include <cstdio>

namespace platform {

void Log::write(const std::string& line) {
    lines_.push_back(line);
    if (echo_) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

}  // namespace platform
