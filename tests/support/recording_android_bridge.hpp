#pragma once

#include <string>
#include <vector>

#include "platform/services/android_bridge.hpp"

namespace platform {

// Keeps every call in order and answers plausibly: new objects of the class asked for, Intent's
// constants with Android's values, an activity object for UnityPlayer.currentActivity,
// null for any other field, a new object of the class for a static method, and the object
// itself for a method (as Intent's setters return the intent).
class RecordingAndroidBridge : public AndroidBridge {
public:
    JavaObject createObject(const std::string& className,
                            const std::vector<JavaValue>& args) override;
    JavaValue getStatic(const std::string& className, const std::string& field) override;
    JavaValue callStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaValue call(const JavaObject& object, const std::string& method,
                   const std::vector<JavaValue>& args) override;

    const std::vector<AndroidCall>* recordedCalls() const override { return &calls; }

    std::vector<AndroidCall> calls;

private:
    int nextId_ = 1;
};

}  // namespace platform
