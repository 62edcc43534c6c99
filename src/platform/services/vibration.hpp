#pragma once

#include <string>
#include <vector>

namespace platform {

class Log;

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

    // Every request so far, for a vibrator that keeps them (headless runs and tests); null for
    // one that does not.
    virtual const std::vector<VibrationCall>* recordedCalls() const { return nullptr; }
};

// The whole pattern a request with a loop count plays, for a device whose vibrator has no loop
// count of its own: the pattern, then `loops` times its part from `repeat` on. A repeat index
// outside the pattern, or no loops, leaves the pattern as it is.
std::vector<long long> patternWithLoops(const std::vector<long long>& pattern, int repeat,
                                        int loops);

// The desktop has no vibrator: the query answers false and every request does nothing.
class DesktopVibration : public Vibration {
public:
    bool hasVibrator() const override { return false; }
    void vibrate(long long) override {}
    void vibrate(std::vector<long long>, int) override {}
    void vibrate(std::vector<long long>, int, int) override {}
    void cancel() override {}
};

// Keeps every request, in order, and vibrates nothing; with a log, also writes each request
// there ("vibrate 50", "vibrate [200, 100] repeat 0 loops 2", "cancel"). hasVibrator answers
// `present` and is not recorded, since asking changes nothing on the device.
class RecordingVibration : public Vibration {
public:
    explicit RecordingVibration(Log* log = nullptr) : log_(log) {}

    bool hasVibrator() const override { return present; }
    void vibrate(long long milliseconds) override;
    void vibrate(std::vector<long long> pattern, int repeat) override;
    void vibrate(std::vector<long long> pattern, int repeat, int loops) override;
    void cancel() override;
    const std::vector<VibrationCall>* recordedCalls() const override { return &calls; }

    bool present = false;
    std::vector<VibrationCall> calls;

private:
    void keep(VibrationCall call);

    Log* log_;
};

// "vibrate 50", "vibrate [200, 100] repeat 0", "vibrate [200, 100] repeat 0 loops 2", "cancel".
std::string describe(const VibrationCall& call);

}  // namespace platform
