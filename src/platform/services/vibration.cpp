#include "platform/services/vibration.hpp"

#include <utility>

namespace platform {

void RecordingVibration::vibrate(long long milliseconds) {
    calls.push_back({.kind = VibrationCall::Kind::Duration, .milliseconds = milliseconds});
}

void RecordingVibration::vibrate(std::vector<long long> pattern, int repeat) {
    calls.push_back(
        {.kind = VibrationCall::Kind::Pattern, .pattern = std::move(pattern), .repeat = repeat});
}

void RecordingVibration::vibrate(std::vector<long long> pattern, int repeat, int loops) {
    calls.push_back({.kind = VibrationCall::Kind::PatternLoops,
                     .pattern = std::move(pattern),
                     .repeat = repeat,
                     .loops = loops});
}

void RecordingVibration::cancel() {
    calls.push_back({.kind = VibrationCall::Kind::Cancel});
}

}  // namespace platform
