/*
 * Stands in for the Android bridge by appending each request to calls before answering it with a
 * made-up value. Objects it makes take their number from the shared nextId_, so two of the same
 * class can be told apart.
 */
#include "support/recording_android_bridge.hpp"

namespace platform {

namespace names = android_names;

JavaObject RecordingAndroidBridge::createObject(const std::string& className,
                                                const std::vector<JavaValue>& args) {
    calls.push_back({AndroidCall::Kind::CreateObject, className, "", args, std::nullopt});
    return {className, nextId_++};
}

JavaValue RecordingAndroidBridge::getStatic(const std::string& className,
                                            const std::string& field) {
    calls.push_back({AndroidCall::Kind::GetStatic, className, field, {}, std::nullopt});
    // Text constants are tried first, then flags, then the current activity; a field matching none
    // of them gets an empty value.
    if (const char* constant = names::intentConstant(className, field)) {
        return std::string(constant);
    }
    if (const auto flag = names::intentFlag(className, field)) {
        return *flag;
    }
    if (className == names::kPlayer && field == names::kCurrentActivity) {
        return JavaObject{names::kActivity, nextId_++};
    }
    return {};
}

JavaValue RecordingAndroidBridge::callStatic(const std::string& className,
                                             const std::string& method,
                                             const std::vector<JavaValue>& args) {
    calls.push_back({AndroidCall::Kind::CallStatic, className, method, args, std::nullopt});
    return JavaObject{className, nextId_++};
}

JavaValue RecordingAndroidBridge::call(const JavaObject& object, const std::string& method,
                                       const std::vector<JavaValue>& args) {
    // The target object is recorded too, unlike in the other calls. Returning it unchanged uses up
    // no number, so chained calls keep the same identity.
    calls.push_back({AndroidCall::Kind::Call, object.className, method, args, object});
    return object;
}

}  // namespace platform
