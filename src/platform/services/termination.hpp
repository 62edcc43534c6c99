#pragma once

namespace platform {

// SIGTERM, SIGINT and SIGHUP (its terminal closed; not when started ignoring it, as by nohup)
// end the program as closing the window does: the running loop sees the signal, tells the app
// it pauses, runs one more frame so pause handlers can save, and exits 0. Catching starts once,
// before the loop (and before SDL, which then leaves SIGTERM and SIGINT to us). SIGPIPE is
// ignored by the log (platform/services/log.hpp).
void catchTerminationSignals();

// The signal that asked the program to end, or 0 while none has.
int terminationSignal();

}  // namespace platform
