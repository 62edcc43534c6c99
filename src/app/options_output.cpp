/*
 * Prints the texts that end a run before the game starts and returns the exit code for main to
 * pass on.
 */
#include "app/options_output.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

int printToStandardOutput(const std::string& text, const std::string& what) {
    // fputs may only fill the buffer, so a failed write can first show at the flush.
    if (std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0) {
        return 0;
    }
    std::fprintf(stderr, "tilepaint: cannot write the %s: %s\n", what.c_str(),
                 std::strerror(errno));
    return 1;
}

int reportUsageError(const UsageError& error) {
    std::fprintf(stderr, "tilepaint: %s\nTry 'tilepaint --help' for more information.\n",
                 error.what());
    return 2;
}
