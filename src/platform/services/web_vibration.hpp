#pragma once

#include <vector>

#include "platform/services/vibration.hpp"
#include "platform/services/web_bridge.hpp"

namespace platform {

// The game's patterns (off, on, off, ... as on Android) as navigator.vibrate's (on, off, ...):
// a vibration of no length goes first. A negative duration counts as none.
std::vector<long long> onOffPattern(const std::vector<long long>& offOn);

// The browser's vibrator, navigator.vibrate, where the page has one. A request with a loop
// count plays the whole of patternWithLoops, as on Android; one that repeats without a count
// plays until cancel, the page repeating it.
class WebVibration : public Vibration {
public:
    explicit WebVibration(WebBridge& bridge) : bridge_(bridge) {}

    bool hasVibrator() const override { return bridge_.canVibrate(); }
    void vibrate(long long milliseconds) override;
    void vibrate(std::vector<long long> pattern, int repeat) override;
    void vibrate(std::vector<long long> pattern, int repeat, int loops) override;
    void cancel() override { bridge_.stopVibration(); }

private:
    WebBridge& bridge_;
};

}  // namespace platform
