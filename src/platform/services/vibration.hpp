#pragma once

#include <string>
#include <vector>

namespace platform {

// The device's vibrator. Patterns alternate off and on durations in milliseconds, starting
// with off; repeat is the index to loop back to, -1 for no repeat.
class Vibration {
public:
    virtual ~Vibration() = default;
    virtual bool hasVibrator() const = 0;
    virtual void vibrate(long long milliseconds) = 0;
    virtual void vibrate(std::vector<long long> pattern, int repeat) = 0;
    virtual void vibrate(std::vector<long long> pattern, int repeat, int loops) = 0;
    virtual void cancel() = 0;
};

// The desktop has no vibrator: the query answers false and every request does nothing.
class DesktopVibration : public Vibration {
public:
    bool hasVibrator() const override { return false; }
    void vibrate(long long) override {}
    void vibrate(std::vector<long long>, int) override {}
    void vibrate(std::vector<long long>, int, int) override {}
    void cancel() override {}
};

// One request to the vibrator, with the arguments its kind takes; the others keep defaults.
struct VibrationCall {
    enum class Kind { Duration, Pattern, PatternLoops, Cancel };

    Kind kind = Kind::Cancel;
    long long milliseconds = 0;
    std::vector<long long> pattern{};
    int repeat = 0;
    int loops = 0;

    friend bool operator==(const VibrationCall&, const VibrationCall&) = default;
};

// Keeps every request, in order, and vibrates nothing. hasVibrator answers `present` and is
// not recorded, since asking changes nothing on the device.
class RecordingVibration : public Vibration {
public:
    bool hasVibrator() const override { return present; }
    void vibrate(long long milliseconds) override;
    void vibrate(std::vector<long long> pattern, int repeat) override;
    void vibrate(std::vector<long long> pattern, int repeat, int loops) override;
    void cancel() override;

    bool present = false;
    std::vector<VibrationCall> calls;
};

}  // namespace platform
