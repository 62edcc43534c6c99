/*
 * Shows the desktop portal's file dialog over a private session-bus connection and turns the
 * answer into local paths. open() makes the Bus when there is none and sends the OpenFile call.
 * The call's own reply matters only when it is an error; the choice itself comes later as a
 * Response signal, which onMessage takes. Both are handled inside poll(), so the caller has to
 * keep calling it. The waiting flag ties the steps together: it refuses a second dialog and lets
 * one Response through for each question.
 */
#include "platform/services/desktop_file_chooser.hpp"

#include <dbus/dbus.h>

#include <cctype>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/services/log.hpp"
#include "platform/services/session_bus.hpp"

namespace platform {

namespace {

constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";

// Returns 0 to 15, or -1 for a character that is no hex digit; 'F' is lowered to 'f' and gives 5 +
// 10 = 15. The casts matter because the cctype functions are undefined for negative char values.
int hexValue(char c) {
    if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
        return c - '0';
    }
    const int lower = std::tolower(static_cast<unsigned char>(c));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// Appends {"multiple": true} to the call's options.
bool appendOptions(DBusMessageIter& arguments) {
    DBusMessageIter options;
    DBusMessageIter entry;
    DBusMessageIter value;
    const char* key = "multiple";
    const dbus_bool_t yes = TRUE;
    // Containers nest as array, entry, variant and must be closed innermost first. The && chain
    // stops at the first step that fails, and the caller then drops the whole message.
    return dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &options) &&
           dbus_message_iter_open_container(&options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
           dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
           dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "b", &value) &&
           dbus_message_iter_append_basic(&value, DBUS_TYPE_BOOLEAN, &yes) &&
           dbus_message_iter_close_container(&entry, &value) &&
           dbus_message_iter_close_container(&options, &entry) &&
           dbus_message_iter_close_container(&arguments, &options);
}

// The "uris" of a Response's results (a{sv}), as paths.
std::vector<std::string> chosenPaths(DBusMessageIter results) {
    std::vector<std::string> paths;
    if (dbus_message_iter_get_arg_type(&results) != DBUS_TYPE_ARRAY) {
        return paths;
    }
    DBusMessageIter entry;
    for (dbus_message_iter_recurse(&results, &entry);
         dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&entry)) {
        DBusMessageIter pair;
        dbus_message_iter_recurse(&entry, &pair);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&pair, &key);
        // The key is tested first, since dbus_message_iter_next moves pair on from the key to its
        // value.
        if (std::string_view(key) != "uris" || dbus_message_iter_next(&pair) == FALSE) {
            continue;
        }
        DBusMessageIter variant;
        dbus_message_iter_recurse(&pair, &variant);
        if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY) {
            continue;
        }
        DBusMessageIter uri;
        // The type test also ends the loop at the array's end, so an empty array gives no paths.
        for (dbus_message_iter_recurse(&variant, &uri);
             dbus_message_iter_get_arg_type(&uri) == DBUS_TYPE_STRING;
             dbus_message_iter_next(&uri)) {
            const char* text = nullptr;
            dbus_message_iter_get_basic(&uri, &text);
            if (std::string path = pathOfFileUri(text); !path.empty()) {
                paths.push_back(std::move(path));
            }
        }
    }
    return paths;
}

}  // namespace

std::string pathOfFileUri(const std::string& uri) {
    constexpr std::string_view kScheme = "file://";
    if (uri.compare(0, kScheme.size(), kScheme) != 0) {
        return "";
    }
    std::string path;
    for (std::size_t at = kScheme.size(); at < uri.size(); ++at) {
        // "%20" becomes 2 * 16 + 0 = 32, a space, and the loop's own step passes the third
        // character. A '%' without two hex digits after it, as in "100%", is kept as it stands.
        if (uri[at] == '%' && at + 2 < uri.size() && hexValue(uri[at + 1]) >= 0 &&
            hexValue(uri[at + 2]) >= 0) {
            path.push_back(static_cast<char>(hexValue(uri[at + 1]) * 16 + hexValue(uri[at + 2])));
            at += 2;
        } else {
            path.push_back(uri[at]);
        }
    }
    // Only a local file: the host part, if any, is empty ("file:///home/...").
    return path.starts_with('/') ? path : "";
}

// The private connection, the question's reply and the answer the Response signal brings.
struct DesktopFileChooser::Bus {
    DesktopFileChooser& owner;
    SessionConnection connection{&Bus::onMessage, this};
    DBusPendingCall* question = nullptr;
    bool waiting = false;  // asked, and no Response yet
    std::vector<std::string> chosen;

    explicit Bus(DesktopFileChooser& chooser) : owner(chooser) {}
    // The connection holds this object's address as the data for onMessage, so a Bus must stay
    // where it was made.
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    // The body runs before the members are destroyed, so the question is dropped while its
    // connection still exists.
    ~Bus() { dropQuestion(question); }

    bool open(const std::string& address) {
        // The subscription is handed over when the connection opens, before any OpenFile call, so
        // that a quick Response is not missed.
        const std::string rule = std::string("type='signal',sender='") + kPortalName +
                                 "',interface='" + kRequest + "',member='Response'";
        std::string problem;
        if (!connection.open(address, rule, problem)) {
            owner.fail(problem);
            return false;
        }
        return true;
    }

    bool ask(const std::string& title) {
        DBusMessage* call =
            dbus_message_new_method_call(kPortalName, kPortalPath, kFileChooser, "OpenFile");
        if (call == nullptr) {
            return false;
        }
        const char* parent = "";
        const char* words = title.c_str();
        DBusMessageIter arguments;
        // OpenFile takes the parent window, the title and the options, in this order.
        dbus_message_iter_init_append(call, &arguments);
        if (!dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &parent) ||
            !dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &words) ||
            !appendOptions(arguments)) {
            dbus_message_unref(call);
            return false;
        }
        // Set only when the call went out; after a failure asking() stays false and open() may be
        // tried again.
        waiting = connection.ask(call, question);
        return waiting;
    }

    // False once the connection has closed.
    bool poll() {
        // Pumping can run onMessage, which changes waiting and chosen. The result is kept until
        // the end so that a reply received just before the connection closed is still handled.
        const bool connected = connection.pump();
        if (DBusMessage* reply = takeReply(question)) {
            // A normal reply leaves waiting set, because the choice is still to come. An error
            // ends the wait, which also keeps the check for a closed connection below from
            // reporting a second failure.
            if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
                waiting = false;
                owner.fail("the desktop portal has no file chooser (" + errorText(reply) + ")");
            }
            dbus_message_unref(reply);
        }
        if (!connected && waiting) {
            waiting = false;
            owner.fail("the session bus closed before the file chooser answered");
        }
        return connected;
    }

    // The Response: 0 when files were chosen, 1 cancelled, 2 otherwise.
    static DBusHandlerResult onMessage(DBusConnection*, DBusMessage* message, void* data) {
        Bus& bus = *static_cast<Bus*>(data);
        DBusMessageIter arguments;
        if (!bus.waiting || dbus_message_is_signal(message, kRequest, "Response") == FALSE ||
            dbus_message_iter_init(message, &arguments) == FALSE ||
            dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_UINT32) {
            return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
        }
        dbus_uint32_t response = 2;
        dbus_message_iter_get_basic(&arguments, &response);
        // Any response code ends the wait, so a cancelled dialog leaves chosen empty without
        // counting as a failure.
        bus.waiting = false;
        if (response == 0 && dbus_message_iter_next(&arguments) != FALSE) {
            bus.chosen = chosenPaths(arguments);
        }
        return DBUS_HANDLER_RESULT_HANDLED;
    }
};

DesktopFileChooser::DesktopFileChooser(Log& log) : log_(log) {}

DesktopFileChooser::~DesktopFileChooser() = default;

bool DesktopFileChooser::open(const std::string& title) {
    if (asking()) {
        return false;
    }
    // A connection left from an earlier dialog is used again; poll() drops it once it has closed.
    if (!bus_) {
        const std::string address = sessionBusAddress();
        if (address.empty()) {
            fail("no session bus (neither DBUS_SESSION_BUS_ADDRESS nor $XDG_RUNTIME_DIR/bus)");
            return false;
        }
        bus_ = std::make_unique<Bus>(*this);
        if (!bus_->open(address)) {
            bus_.reset();  // it told why
            return false;
        }
    }
    failed_ = false;
    if (!bus_->ask(title)) {
        fail("cannot ask the desktop portal");
        return false;
    }
    return true;
}

std::vector<std::string> DesktopFileChooser::poll() {
    if (!bus_) {
        return {};
    }
    if (!bus_->poll()) {
        // The answer may have come in the same pump that saw the connection close, so the paths
        // are moved out before the Bus is destroyed.
        std::vector<std::string> chosen = std::move(bus_->chosen);
        bus_.reset();
        return chosen;
    }
    // Leaves chosen empty, so each answer is handed over once.
    return std::exchange(bus_->chosen, {});
}

bool DesktopFileChooser::asking() const {
    // Turns false only through poll(), on a Response, an error reply or a closed connection.
    return bus_ && bus_->waiting;
}

std::unique_ptr<FileChooser> makeFileChooser(Log& log) {
    return std::make_unique<DesktopFileChooser>(log);
}

void DesktopFileChooser::fail(const std::string& why) {
    failed_ = true;
    log_.write("the desktop's file chooser did not open: " + why);
}

}  // namespace platform
