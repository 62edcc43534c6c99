#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/services/android_bridge.hpp"
#include "platform/services/desktop_share.hpp"

namespace platform {

// The desktop stand-in for Android: it understands the game's share request, hands the shared
// file to the desktop share and keeps every call it was given. The request is an
// android.content.Intent with setAction(ACTION_SEND), putExtra(EXTRA_STREAM,
// FileProvider.getUriForFile(activity, authority, new java.io.File(PATH))), putExtra(EXTRA_TEXT
// or EXTRA_SUBJECT, text), addFlags(FLAG_GRANT_READ_URI_PERMISSION) and setType(type), started
// with UnityPlayer.currentActivity.startActivity(intent). Any other call throws AndroidError
// (and is kept too).
class DesktopAndroidBridge : public AndroidBridge {
public:
    explicit DesktopAndroidBridge(DesktopShare& share) : share_(share) {}

    JavaObject createObject(const std::string& className,
                            const std::vector<JavaValue>& args) override;
    JavaValue getStatic(const std::string& className, const std::string& field) override;
    JavaValue callStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaValue call(const JavaObject& object, const std::string& method,
                   const std::vector<JavaValue>& args) override;
    const std::vector<AndroidCall>* recordedCalls() const override { return &calls_; }

private:
    struct Intent {
        std::string action;
        std::string type;
        int flags = 0;
        std::map<std::string, JavaValue> extras;
    };

    JavaObject makeObject(const std::string& className);
    bool owns(const JavaObject& object) const;
    JavaValue callOnIntent(const JavaObject& intent, const std::string& method,
                           const std::vector<JavaValue>& args);
    void startActivity(const JavaObject& intent);

    DesktopShare& share_;
    int nextId_ = 1;
    std::vector<AndroidCall> calls_;
    std::map<int, std::string> classes_;
    std::map<int, Intent> intents_;
    std::map<int, std::filesystem::path> files_;  // java.io.File and the content URIs made of one
};

}  // namespace platform
