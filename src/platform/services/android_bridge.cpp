/*
 * Turns bridge values and calls into text, and looks up the few Intent constants known here.
 * describeCall formats its arguments through describe, so a value reads the same alone and inside
 * a call. The two lookups keep no state and report an unknown name by an empty result, which
 * leaves the caller to decide whether that is an error.
 */
#include "platform/services/android_bridge.hpp"

#include <array>
#include <sstream>
#include <utility>

namespace platform {

std::string describe(const JavaValue& value) {
    // std::visit picks the overload that matches the held type exactly, so a bool prints as true
    // and not as 1.
    struct Describer {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool flag) const { return flag ? "true" : "false"; }
        std::string operator()(int number) const { return std::to_string(number); }
        std::string operator()(long long number) const { return std::to_string(number) + "L"; }
        // A stream gives 0.5 where std::to_string would give 0.500000. It keeps six significant
        // digits by default, so 1234567.0 prints as 1.23457e+06.
        std::string operator()(double number) const {
            std::ostringstream text;
            text << number;
            return text.str();
        }
        std::string operator()(const std::string& text) const { return "\"" + text + "\""; }
        std::string operator()(const JavaObject& object) const {
            return object.className + "#" + std::to_string(object.id);
        }
        std::string operator()(const std::vector<long long>& numbers) const {
            std::string text = "[";
            for (std::size_t i = 0; i < numbers.size(); ++i) {
                text += (i == 0 ? "" : ", ") + std::to_string(numbers[i]) + "L";
            }
            return text + "]";
        }
    };
    return std::visit(Describer{}, value);
}

std::string describeCall(const std::string& method, const std::vector<JavaValue>& args) {
    std::string text = method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        text += (i == 0 ? "" : ", ") + describe(args[i]);
    }
    return text + ")";
}

namespace android_names {

const char* intentConstant(const std::string& className, const std::string& field) {
    static constexpr std::array<std::pair<const char*, const char*>, 4> kConstants{{
        {"ACTION_SEND", kActionSend},
        {"EXTRA_STREAM", kExtraStream},
        {"EXTRA_TEXT", kExtraText},
        {"EXTRA_SUBJECT", kExtraSubject},
    }};
    if (className != kIntent) {
        return nullptr;
    }
    for (const auto& [name, value] : kConstants) {
        if (field == name) {
            // The result points at a string literal, so it stays valid for the whole run and
            // nobody frees it.
            return value;
        }
    }
    return nullptr;
}

std::optional<int> intentFlag(const std::string& className, const std::string& field) {
    if (className == kIntent && field == kGrantReadUriPermission) {
        return kGrantReadUriPermissionValue;
    }
    return std::nullopt;
}

}  // namespace android_names

}  // namespace platform
