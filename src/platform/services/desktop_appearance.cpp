#include "platform/services/desktop_appearance.hpp"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

#include "platform/services/log.hpp"

namespace platform {

namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColourScheme = "color-scheme";

// The session bus's address, as libdbus would find it but without starting a bus of its own
// ("autolaunch:"): "" when there is none.
std::string sessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        address != nullptr && *address != '\0') {
        return address;
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime != '/') {
        return "";
    }
    const std::string socket = std::string(runtime) + "/bus";
    struct stat status {};
    if (::stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) {
        return "";
    }
    char* escaped = dbus_address_escape_value(socket.c_str());
    if (escaped == nullptr) {
        return "";
    }
    std::string address = std::string("unix:path=") + escaped;
    dbus_free(escaped);
    return address;
}

// The look a colour-scheme value names (1 dark, 0 no preference and 2 light), looking through
// the variants around it: the older Read wraps the value in one more.
DesktopLook lookOf(DBusMessageIter value) {
    while (dbus_message_iter_get_arg_type(&value) == DBUS_TYPE_VARIANT) {
        DBusMessageIter inner;
        dbus_message_iter_recurse(&value, &inner);
        value = inner;
    }
    if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_UINT32) {
        return DesktopLook::unknown;
    }
    dbus_uint32_t scheme = 0;
    dbus_message_iter_get_basic(&value, &scheme);
    switch (scheme) {
        case 1:
            return DesktopLook::dark;
        case 0:
        case 2:
            return DesktopLook::light;
        default:
            return DesktopLook::unknown;
    }
}

// Whether the iterator is at a string argument equal to text; moves it to the next argument.
bool nextStringIs(DBusMessageIter& arguments, const char* text) {
    if (dbus_message_iter_get_arg_type(&arguments) != DBUS_TYPE_STRING) {
        return false;
    }
    const char* value = nullptr;
    dbus_message_iter_get_basic(&arguments, &value);
    dbus_message_iter_next(&arguments);
    return std::string_view(value) == text;
}

}  // namespace

// The private connection to the session bus and the question waiting for the portal's answer.
struct DesktopAppearance::Bus {
    DesktopAppearance& owner;
    DBusConnection* connection = nullptr;
    DBusPendingCall* question = nullptr;
    bool askedRead = false;  // the portal lacked ReadOne

    explicit Bus(DesktopAppearance& appearance) : owner(appearance) {}
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    ~Bus() {
        dropQuestion();
        if (connection != nullptr) {
            dbus_connection_remove_filter(connection, &Bus::onMessage, this);
            dbus_connection_close(connection);
            dbus_connection_unref(connection);
        }
    }

    // Opens the connection and sends the bus's greeting, the signal's subscription and the
    // question, all without waiting: libdbus sends them once the bus has let it in.
    bool open(const std::string& address) {
        DBusError error;
        dbus_error_init(&error);
        connection = dbus_connection_open_private(address.c_str(), &error);
        if (connection == nullptr) {
            owner.complain(std::string("no session bus (") + error.message + ")");
            dbus_error_free(&error);
            return false;
        }
        dbus_connection_set_exit_on_disconnect(connection, FALSE);
        if (dbus_connection_add_filter(connection, &Bus::onMessage, this, nullptr) == FALSE) {
            return false;
        }
        const std::string rule = std::string("type='signal',sender='") + kPortalName +
                                 "',interface='" + kSettings + "',member='SettingChanged',path='" +
                                 kPortalPath + "',arg0='" + kAppearance + "',arg1='" +
                                 kColourScheme + "'";
        const char* ruleText = rule.c_str();
        DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                          DBUS_INTERFACE_DBUS, "Hello");
        DBusMessage* subscription = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                                 DBUS_INTERFACE_DBUS, "AddMatch");
        const bool sent = hello != nullptr && subscription != nullptr &&
                          dbus_message_append_args(subscription, DBUS_TYPE_STRING, &ruleText,
                                                   DBUS_TYPE_INVALID) != FALSE &&
                          dbus_connection_send(connection, hello, nullptr) != FALSE &&
                          dbus_connection_send(connection, subscription, nullptr) != FALSE;
        for (DBusMessage* message : {hello, subscription}) {
            if (message != nullptr) {
                dbus_message_unref(message);
            }
        }
        return sent && ask("ReadOne");
    }

    // The question waits as long as the portal takes (the look stays unknown meanwhile): poll()
    // only ever takes an answer that is there.
    bool ask(const char* method) {
        dropQuestion();
        DBusMessage* call =
            dbus_message_new_method_call(kPortalName, kPortalPath, kSettings, method);
        if (call == nullptr) {
            return false;
        }
        const char* space = kAppearance;
        const char* key = kColourScheme;
        const bool sent = dbus_message_append_args(call, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING,
                                                   &key, DBUS_TYPE_INVALID) != FALSE &&
                          dbus_connection_send_with_reply(connection, call, &question,
                                                          DBUS_TIMEOUT_INFINITE) != FALSE &&
                          question != nullptr;
        dbus_message_unref(call);
        return sent;
    }

    void dropQuestion() {
        if (question != nullptr) {
            dbus_pending_call_cancel(question);
            dbus_pending_call_unref(question);
            question = nullptr;
        }
    }

    // False once the connection has closed.
    bool poll() {
        dbus_connection_read_write(connection, 0);
        while (dbus_connection_dispatch(connection) == DBUS_DISPATCH_DATA_REMAINS) {
        }
        if (question != nullptr && dbus_pending_call_get_completed(question) != FALSE) {
            DBusMessage* reply = dbus_pending_call_steal_reply(question);
            dropQuestion();
            if (reply != nullptr) {
                takeAnswer(reply);
                dbus_message_unref(reply);
            }
        }
        if (dbus_connection_get_is_connected(connection) == FALSE) {
            if (owner.look_ == DesktopLook::unknown) {
                owner.complain("the session bus closed before the desktop portal answered");
            }
            return false;
        }
        return true;
    }

    void takeAnswer(DBusMessage* reply) {
        if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
            if (!askedRead && dbus_message_is_error(reply, DBUS_ERROR_UNKNOWN_METHOD) != FALSE) {
                askedRead = true;
                ask("Read");
                return;
            }
            DBusError error;
            dbus_error_init(&error);
            dbus_set_error_from_message(&error, reply);
            owner.complain(std::string("the desktop portal gave no colour scheme (") + error.name +
                           ": " + (error.message != nullptr ? error.message : "") + ")");
            dbus_error_free(&error);
            return;
        }
        DBusMessageIter value;
        const DesktopLook look =
            dbus_message_iter_init(reply, &value) != FALSE ? lookOf(value) : DesktopLook::unknown;
        if (look == DesktopLook::unknown) {
            owner.complain(std::string("the desktop portal's colour scheme is no known value (") +
                           dbus_message_get_signature(reply) + ")");
        }
        owner.setLook(look);
    }

    static DBusHandlerResult onMessage(DBusConnection*, DBusMessage* message, void* data) {
        DBusMessageIter arguments;
        if (dbus_message_is_signal(message, kSettings, "SettingChanged") != FALSE &&
            dbus_message_iter_init(message, &arguments) != FALSE &&
            nextStringIs(arguments, kAppearance) && nextStringIs(arguments, kColourScheme)) {
            static_cast<Bus*>(data)->owner.setLook(lookOf(arguments));
        }
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
};

DesktopAppearance::DesktopAppearance(Log& log) : log_(log) {
    const std::string address = sessionBusAddress();
    if (address.empty()) {
        complain("no session bus (neither DBUS_SESSION_BUS_ADDRESS nor $XDG_RUNTIME_DIR/bus)");
        return;
    }
    bus_ = std::make_unique<Bus>(*this);
    if (!bus_->open(address)) {
        complain("cannot ask the session bus");
        bus_.reset();
    }
}

DesktopAppearance::~DesktopAppearance() = default;

void DesktopAppearance::poll() {
    if (bus_ && !bus_->poll()) {
        bus_.reset();
    }
}

void DesktopAppearance::complain(const std::string& why) {
    if (!complained_) {
        complained_ = true;
        log_.write("the desktop's look is unknown: " + why);
    }
}

}  // namespace platform
