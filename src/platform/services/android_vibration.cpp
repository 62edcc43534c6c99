/*
 * Passes vibration requests on to the bridge as calls on one Java vibrator object. Each public
 * method gets that object from vibrator() first, so an error in the lookup reaches the caller
 * before any request is sent.
 */
#include "platform/services/android_vibration.hpp"

#include <string>
#include <utility>

namespace platform {

namespace names = android_names;

JavaObject AndroidVibration::vibrator() const {
    if (!vibrator_) {
        const JavaValue activity = bridge_.getStatic(names::kPlayer, names::kCurrentActivity);
        const JavaValue service = bridge_.call(std::get<JavaObject>(activity), "getSystemService",
                                               {std::string("vibrator")});
        const auto* object = std::get_if<JavaObject>(&service);
        if (object == nullptr) {
            throw AndroidError("getSystemService(\"vibrator\") gave " + describe(service));
        }
        // Stored only after the check, so a failed lookup leaves the cache empty and the next
        // request asks again.
        vibrator_ = *object;
    }
    return *vibrator_;
}

bool AndroidVibration::hasVibrator() const {
    const JavaValue answer = bridge_.call(vibrator(), "hasVibrator", {});
    const bool* has = std::get_if<bool>(&answer);
    // An answer that is not a bool, such as null, counts as no vibrator.
    return has != nullptr && *has;
}

void AndroidVibration::vibrate(long long milliseconds) {
    bridge_.call(vibrator(), "vibrate", {milliseconds});
}

void AndroidVibration::vibrate(std::vector<long long> pattern, int repeat) {
    bridge_.call(vibrator(), "vibrate", {std::move(pattern), repeat});
}

void AndroidVibration::vibrate(std::vector<long long> pattern, int repeat, int loops) {
    // The loops are already written out in the pattern, so -1 turns off Android's own repeat,
    // which would go on until cancel.
    bridge_.call(vibrator(), "vibrate", {patternWithLoops(pattern, repeat, loops), -1});
}

void AndroidVibration::cancel() {
    bridge_.call(vibrator(), "cancel", {});
}

}  // namespace platform
