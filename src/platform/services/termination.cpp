#include "platform/services/termination.hpp"

#include <unistd.h>

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void onTerminationSignal(int signal) {
    caught = signal;
    // A script read from standard input may be waiting for a line that never comes: with the
    // input closed the read ends at once, whether it was waiting or about to start.
    close(STDIN_FILENO);
}

}  // namespace

void catchTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no restart: a blocked read returns
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A closed terminal hangs its programs up, unless they were started to outlive it (nohup
    // leaves SIGHUP ignored).
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN) {
        sigaction(SIGHUP, &action, nullptr);
    }
}

int terminationSignal() {
    return caught;
}

}  // namespace platform
