/*
 * Turns vibration requests into records and text. Each request to the recording vibrator becomes a
 * VibrationCall and passes through keep(), which logs it by describe() and stores it.
 * patternWithLoops() stands apart and writes a counted loop out in full.
 */
#include "platform/services/vibration.hpp"

#include <utility>

#include "platform/services/log.hpp"

namespace platform {

std::vector<long long> patternWithLoops(const std::vector<long long>& pattern, int repeat,
                                        int loops) {
    std::vector<long long> whole = pattern;
    // The sign is tested first, as a negative index would become a huge one in the cast. An empty
    // pattern also returns here, since 0 >= 0.
    if (repeat < 0 || static_cast<std::size_t>(repeat) >= pattern.size()) {
        return whole;
    }
    // These iterators point into `pattern`, not `whole`, whose growth would invalidate them. [200,
    // 100, 50] with repeat 1 and loops 2 gives [200, 100, 50, 100, 50, 100, 50].
    const auto from = pattern.begin() + repeat;
    for (int i = 0; i < loops; ++i) {
        whole.insert(whole.end(), from, pattern.end());
    }
    return whole;
}

std::string describe(const VibrationCall& call) {
    using Kind = VibrationCall::Kind;
    if (call.kind == Kind::Cancel) {
        return "cancel";
    }
    if (call.kind == Kind::Duration) {
        return "vibrate " + std::to_string(call.milliseconds);
    }
    std::string text = "vibrate [";
    for (std::size_t i = 0; i < call.pattern.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(call.pattern[i]);
    }
    text += "] repeat " + std::to_string(call.repeat);
    if (call.kind == Kind::PatternLoops) {
        text += " loops " + std::to_string(call.loops);
    }
    return text;
}

void RecordingVibration::keep(VibrationCall call) {
    // Logged before it is stored, because the move below empties the call's pattern.
    if (log_ != nullptr) {
        log_->write(describe(call));
    }
    calls.push_back(std::move(call));
}

void RecordingVibration::vibrate(long long milliseconds) {
    keep({.kind = VibrationCall::Kind::Duration, .milliseconds = milliseconds});
}

void RecordingVibration::vibrate(std::vector<long long> pattern, int repeat) {
    keep({.kind = VibrationCall::Kind::Pattern, .pattern = std::move(pattern), .repeat = repeat});
}

void RecordingVibration::vibrate(std::vector<long long> pattern, int repeat, int loops) {
    keep({.kind = VibrationCall::Kind::PatternLoops,
          .pattern = std::move(pattern),
          .repeat = repeat,
          .loops = loops});
}

void RecordingVibration::cancel() {
    keep({.kind = VibrationCall::Kind::Cancel});
}

}  // namespace platform
