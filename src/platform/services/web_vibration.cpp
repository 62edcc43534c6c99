#include "platform/services/web_vibration.hpp"

#include <algorithm>
#include <cstddef>

namespace platform {

namespace {

// The part of an off-on pattern from `start` on, as on-off durations: a part that starts with
// an off duration (an even index) gets a vibration of no length before it.
std::vector<long long> onOffFrom(const std::vector<long long>& offOn, std::size_t start) {
    std::vector<long long> onOff;
    if (start % 2 == 0) {
        onOff.push_back(0);
    }
    for (std::size_t i = start; i < offOn.size(); ++i) {
        onOff.push_back(std::max(offOn[i], 0LL));
    }
    return onOff;
}

}  // namespace

std::vector<long long> onOffPattern(const std::vector<long long>& offOn) {
    return onOffFrom(offOn, 0);
}

void WebVibration::vibrate(long long milliseconds) {
    bridge_.vibrate({std::max(milliseconds, 0LL)});
}

void WebVibration::vibrate(std::vector<long long> pattern, int repeat) {
    if (repeat < 0 || static_cast<std::size_t>(repeat) >= pattern.size()) {
        bridge_.vibrate(onOffPattern(pattern));
        return;
    }
    bridge_.vibrateRepeating(onOffPattern(pattern),
                             onOffFrom(pattern, static_cast<std::size_t>(repeat)));
}

void WebVibration::vibrate(std::vector<long long> pattern, int repeat, int loops) {
    bridge_.vibrate(onOffPattern(patternWithLoops(pattern, repeat, loops)));
}

}  // namespace platform
