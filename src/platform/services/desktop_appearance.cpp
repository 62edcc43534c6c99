#include "platform/services/desktop_appearance.hpp"

#include <dbus/dbus.h>
#include <string_view>

#include "platform/services/log.hpp"
#include "platform/services/session_bus.hpp"

namespace platform {

namespace {

constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColourScheme = "color-scheme";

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
    SessionConnection connection{&Bus::onMessage, this};
    DBusPendingCall* question = nullptr;
    bool askedRead = false;  // the portal lacked ReadOne

    explicit Bus(DesktopAppearance& appearance) : owner(appearance) {}
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;
    ~Bus() { dropQuestion(question); }

    // Opens the connection and sends the bus's greeting, the signal's subscription and the
    // question, all without waiting: libdbus sends them once the bus has let it in.
    bool open(const std::string& address) {
        const std::string rule = std::string("type='signal',sender='") + kPortalName +
                                 "',interface='" + kSettings + "',member='SettingChanged',path='" +
                                 kPortalPath + "',arg0='" + kAppearance + "',arg1='" +
                                 kColourScheme + "'";
        std::string problem;
        if (!connection.open(address, rule, problem)) {
            owner.complain(problem);
            return false;
        }
        return ask("ReadOne");
    }

    // The question waits as long as the portal takes (the look stays unknown meanwhile): poll()
    // only ever takes an answer that is there.
    bool ask(const char* method) {
        DBusMessage* call =
            dbus_message_new_method_call(kPortalName, kPortalPath, kSettings, method);
        if (call == nullptr) {
            return false;
        }
        const char* space = kAppearance;
        const char* key = kColourScheme;
        if (dbus_message_append_args(call, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key,
                                     DBUS_TYPE_INVALID) == FALSE) {
            dbus_message_unref(call);
            return false;
        }
        return connection.ask(call, question);
    }

    // False once the connection has closed.
    bool poll() {
        const bool connected = connection.pump();
        if (DBusMessage* reply = takeReply(question)) {
            takeAnswer(reply);
            dbus_message_unref(reply);
        }
        if (!connected && owner.look_ == DesktopLook::unknown) {
            owner.complain("the session bus closed before the desktop portal answered");
        }
        return connected;
    }

    void takeAnswer(DBusMessage* reply) {
        if (dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_ERROR) {
            if (!askedRead && dbus_message_is_error(reply, DBUS_ERROR_UNKNOWN_METHOD) != FALSE) {
                askedRead = true;
                ask("Read");
                return;
            }
            owner.complain("the desktop portal gave no colour scheme (" + errorText(reply) + ")");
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
