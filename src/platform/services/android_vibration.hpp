#pragma once

#include <optional>
#include <vector>

#include "platform/services/android_bridge.hpp"
#include "platform/services/vibration.hpp"

namespace platform {

// The phone's vibrator, reached through the bridge: the running activity's
// getSystemService("vibrator"), asked once and kept. Android's vibrator has no loop count, so a
// request with one plays the whole of patternWithLoops without repeat.
class AndroidVibration : public Vibration {
public:
    explicit AndroidVibration(AndroidBridge& bridge) : bridge_(bridge) {}

    bool hasVibrator() const override;
    void vibrate(long long milliseconds) override;
    void vibrate(std::vector<long long> pattern, int repeat) override;
    void vibrate(std::vector<long long> pattern, int repeat, int loops) override;
    void cancel() override;

private:
    JavaObject vibrator() const;

    AndroidBridge& bridge_;
    mutable std::optional<JavaObject> vibrator_;
};

}  // namespace platform
