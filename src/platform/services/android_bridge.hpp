#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// An object on the Java side, known by the bridge that made it through its id.
struct JavaObject {
    std::string className;
    int id = 0;

    friend bool operator==(const JavaObject&, const JavaObject&) = default;
};

// A value passed to or returned from Java; std::monostate is Java's null or void, a vector a
// long[].
using JavaValue = std::variant<std::monostate, bool, int, long long, double, std::string,
                               JavaObject, std::vector<long long>>;

// A call the bridge cannot carry out; the message names the call.
class AndroidError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One call into the bridge. className is the class called, or the object's class for Call;
// member is the field or method, empty for CreateObject; object is set for Call only.
struct AndroidCall {
    enum class Kind { CreateObject, GetStatic, CallStatic, Call };

    Kind kind = Kind::Call;
    std::string className;
    std::string member;
    std::vector<JavaValue> args;
    std::optional<JavaObject> object;

    friend bool operator==(const AndroidCall&, const AndroidCall&) = default;
};

// Android's system classes, reached by class name: create objects, read static fields, call
// methods and static methods. Failures throw AndroidError.
class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;
    // Every call made so far, in order, for a bridge that keeps them (the desktop's and the
    // tests'); null for one that does not.
    virtual const std::vector<AndroidCall>* recordedCalls() const { return nullptr; }
    virtual JavaObject createObject(const std::string& className,
                                    const std::vector<JavaValue>& args) = 0;
    virtual JavaValue getStatic(const std::string& className, const std::string& field) = 0;
    virtual JavaValue callStatic(const std::string& className, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
    virtual JavaValue call(const JavaObject& object, const std::string& method,
                           const std::vector<JavaValue>& args) = 0;
};

// Readable text for log lines and errors: null, true, 3, 3L, 0.5, "text", android.net.Uri#2,
// [200L, 100L].
std::string describe(const JavaValue& value);
// "method(arg, arg)".
std::string describeCall(const std::string& method, const std::vector<JavaValue>& args);

// The Android names the game's share request uses, with the values Android gives them.
namespace android_names {
inline constexpr const char* kIntent = "android.content.Intent";
inline constexpr const char* kUri = "android.net.Uri";
inline constexpr const char* kPlayer = "com.unity3d.player.UnityPlayer";
inline constexpr const char* kActivity = "android.app.Activity";
inline constexpr const char* kCurrentActivity = "currentActivity";
inline constexpr const char* kActionSend = "android.intent.action.SEND";
inline constexpr const char* kExtraStream = "android.intent.extra.STREAM";
inline constexpr const char* kExtraText = "android.intent.extra.TEXT";
inline constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
inline constexpr const char* kFile = "java.io.File";
inline constexpr const char* kFileProvider = "androidx.core.content.FileProvider";
inline constexpr const char* kGrantReadUriPermission = "FLAG_GRANT_READ_URI_PERMISSION";
inline constexpr int kGrantReadUriPermissionValue = 1;

// The value of one of Intent's string constants (ACTION_SEND, EXTRA_STREAM, EXTRA_TEXT,
// EXTRA_SUBJECT), or nullptr for any other field.
const char* intentConstant(const std::string& className, const std::string& field);
// The value of Intent.FLAG_GRANT_READ_URI_PERMISSION, or nothing for any other field.
std::optional<int> intentFlag(const std::string& className, const std::string& field);
}  // namespace android_names

}  // namespace platform
