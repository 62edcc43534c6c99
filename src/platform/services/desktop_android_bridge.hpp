#pragma once

#include <map>
#include <string>

#include "platform/services/android_bridge.hpp"
#include "platform/services/process_launcher.hpp"

namespace platform {

// The desktop stand-in for Android: it understands the game's share request and opens the
// shared file with the desktop's default viewer (xdg-open). The request is an
// android.content.Intent with setAction(ACTION_SEND), putExtra(EXTRA_STREAM, Uri.parse(
// "file://PATH")), putExtra(EXTRA_TEXT or EXTRA_SUBJECT, text) and setType(type), started with
// UnityPlayer.currentActivity.startActivity(intent). Any other call throws AndroidError.
class DesktopAndroidBridge : public AndroidBridge {
public:
    explicit DesktopAndroidBridge(ProcessLauncher& launcher) : launcher_(launcher) {}

    JavaObject createObject(const std::string& className,
                            const std::vector<JavaValue>& args) override;
    JavaValue getStatic(const std::string& className, const std::string& field) override;
    JavaValue callStatic(const std::string& className, const std::string& method,
                         const std::vector<JavaValue>& args) override;
    JavaValue call(const JavaObject& object, const std::string& method,
                   const std::vector<JavaValue>& args) override;

private:
    struct Intent {
        std::string action;
        std::string type;
        std::map<std::string, JavaValue> extras;
    };

    JavaObject makeObject(const std::string& className);
    bool owns(const JavaObject& object) const;
    JavaValue callOnIntent(const JavaObject& intent, const std::string& method,
                           const std::vector<JavaValue>& args);
    void startActivity(const JavaObject& intent);

    ProcessLauncher& launcher_;
    int nextId_ = 1;
    std::map<int, std::string> classes_;
    std::map<int, Intent> intents_;
    std::map<int, std::string> uris_;
};

}  // namespace platform
