/*
 * Plays the part of Android's share classes on the desktop, accepting just the calls that build
 * and start a share request. Objects are ids into tables: classes_ records the class of each id,
 * files_ the path behind a File or Uri, and intents_ the state of an Intent. A path comes in with
 * a new File, is copied to a Uri by getUriForFile, is attached to an Intent by putExtra, and
 * reaches share_ in startActivity. Calls outside this route throw AndroidError.
 */
#include "platform/services/desktop_android_bridge.hpp"

#include <exception>
#include <filesystem>

namespace platform {

namespace names = android_names;

namespace {

[[noreturn]] void notUnderstood(const std::string& call) {
    throw AndroidError("the desktop does not understand " + call);
}

// Null when the argument is missing or holds another type, so callers can ask for an index before
// they check the count. The pointer refers into args and must not outlive it.
const std::string* stringArg(const std::vector<JavaValue>& args, std::size_t index) {
    return index < args.size() ? std::get_if<std::string>(&args[index]) : nullptr;
}

const JavaObject* objectArg(const std::vector<JavaValue>& args, std::size_t index) {
    return index < args.size() ? std::get_if<JavaObject>(&args[index]) : nullptr;
}

}  // namespace

JavaObject DesktopAndroidBridge::makeObject(const std::string& className) {
    // One counter serves all classes, so an id names the same object in classes_, files_ and
    // intents_.
    const JavaObject object{className, nextId_++};
    classes_[object.id] = className;
    return object;
}

bool DesktopAndroidBridge::owns(const JavaObject& object) const {
    const auto found = classes_.find(object.id);
    // The class must match too, since a JavaObject is a plain struct that a caller can fill in: a
    // File's id under the Intent class would have no entry in intents_.
    return found != classes_.end() && found->second == object.className;
}

JavaObject DesktopAndroidBridge::createObject(const std::string& className,
                                              const std::vector<JavaValue>& args) {
    // Recorded before the arguments are checked, so a refused call is in the list as well.
    calls_.push_back({AndroidCall::Kind::CreateObject, className, "", args, std::nullopt});
    if (className == names::kIntent && args.empty()) {
        JavaObject intent = makeObject(className);
        intents_[intent.id] = {};
        return intent;
    }
    const std::string* path = stringArg(args, 0);
    if (className == names::kFile && args.size() == 1 && path) {
        JavaObject file = makeObject(className);
        files_[file.id] = *path;
        return file;
    }
    notUnderstood("new " + describeCall(className, args));
}

JavaValue DesktopAndroidBridge::getStatic(const std::string& className, const std::string& field) {
    calls_.push_back({AndroidCall::Kind::GetStatic, className, field, {}, std::nullopt});
    if (const char* constant = names::intentConstant(className, field)) {
        return std::string(constant);
    }
    if (const auto flag = names::intentFlag(className, field)) {
        return *flag;
    }
    if (className == names::kPlayer && field == names::kCurrentActivity) {
        // Each read makes a new activity with its own id, so two reads compare unequal, yet both
        // are accepted later.
        return makeObject(names::kActivity);
    }
    notUnderstood(className + "." + field);
}

JavaValue DesktopAndroidBridge::callStatic(const std::string& className, const std::string& method,
                                           const std::vector<JavaValue>& args) {
    calls_.push_back({AndroidCall::Kind::CallStatic, className, method, args, std::nullopt});
    const JavaObject* activity = objectArg(args, 0);
    const JavaObject* file = objectArg(args, 2);
    // The null tests come before the pointers are used. The second argument, the provider's
    // authority, only has to be text; its value is not looked at.
    if (className != names::kFileProvider || method != "getUriForFile" || args.size() != 3 ||
        !activity || activity->className != names::kActivity || !owns(*activity) ||
        !stringArg(args, 1) || !file || file->className != names::kFile || !owns(*file)) {
        notUnderstood(className + "." + describeCall(method, args));
    }
    JavaObject uri = makeObject(names::kUri);
    files_[uri.id] = files_.at(file->id);
    return uri;
}

JavaValue DesktopAndroidBridge::call(const JavaObject& object, const std::string& method,
                                     const std::vector<JavaValue>& args) {
    calls_.push_back({AndroidCall::Kind::Call, object.className, method, args, object});
    const std::string target = describe(object);
    // Checked before the dispatch, so the at() lookups on intents_ further on find their entry.
    if (!owns(object)) {
        throw AndroidError("the desktop does not know " + target + " for " +
                           describeCall(method, args));
    }
    if (object.className == names::kIntent) {
        return callOnIntent(object, method, args);
    }
    const JavaObject* intent = objectArg(args, 0);
    if (object.className == names::kActivity && method == "startActivity" && args.size() == 1 &&
        intent && intent->className == names::kIntent && owns(*intent)) {
        startActivity(*intent);
        return {};
    }
    notUnderstood(target + "." + describeCall(method, args));
}

JavaValue DesktopAndroidBridge::callOnIntent(const JavaObject& intent, const std::string& method,
                                             const std::vector<JavaValue>& args) {
    Intent& state = intents_.at(intent.id);
    const std::string* first = stringArg(args, 0);
    if (method == "setAction" && args.size() == 1 && first && *first == names::kActionSend) {
        state.action = *first;
        return intent;
    }
    if (method == "addFlags" && args.size() == 1 && std::holds_alternative<int>(args[0])) {
        // Flags accumulate: adding 1 twice leaves 1, while adding 1 and then 2 gives 3.
        state.flags |= std::get<int>(args[0]);
        return intent;
    }
    if (method == "setType" && args.size() == 1 && first) {
        state.type = *first;
        return intent;
    }
    if (method == "putExtra" && args.size() == 2 && first) {
        const JavaObject* uri = objectArg(args, 1);
        // The stream must be a Uri made by this bridge; startActivity relies on that when it takes
        // the object out and looks up its path.
        const bool stream =
            *first == names::kExtraStream && uri && uri->className == names::kUri && owns(*uri);
        const bool text =
            (*first == names::kExtraText || *first == names::kExtraSubject) && stringArg(args, 1);
        if (stream || text) {
            state.extras[*first] = args[1];
            return intent;
        }
    }
    notUnderstood(describe(intent) + "." + describeCall(method, args));
}

void DesktopAndroidBridge::startActivity(const JavaObject& intent) {
    const Intent& state = intents_.at(intent.id);
    const auto stream = state.extras.find(names::kExtraStream);
    // Only the action and the stream decide; type, flags and text extras may be unset and are not
    // passed on.
    if (state.action != names::kActionSend || stream == state.extras.end()) {
        throw AndroidError("startActivity: " + describe(intent) +
                           " is not a share request with a stream");
    }
    const std::filesystem::path& file = files_.at(std::get<JavaObject>(stream->second).id);
    std::error_code error;
    // With an error code the test gives false instead of throwing when the path cannot be
    // examined, so that case ends in the same AndroidError.
    if (file.empty() || !std::filesystem::is_regular_file(file, error)) {
        throw AndroidError("startActivity: there is no file to share at \"" + file.string() + "\"");
    }
    try {
        share_.share(file);
    } catch (const std::exception& shareError) {
        throw AndroidError("startActivity: cannot share " + file.string() + ": " +
                           shareError.what());
    }
}

}  // namespace platform
