// A stand-in for the desktop portal's settings on a test's own session bus: it owns
// org.freedesktop.portal.Desktop, answers the appearance's colour scheme and announces each
// change that a line "set N" on its standard input makes. Its standard input closing ends it.
//
//   tilepaint_fake_portal READY_FILE SCHEME [--without-read-one]
//
// READY_FILE is written once the name is owned. --without-read-one plays an older portal: ReadOne
// is an unknown method and Read answers the value wrapped in one more variant.
#include <dbus/dbus.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

// Spelt out here again rather than shared with the game, so a misspelt name on either side
// fails the tests instead of agreeing with itself.
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColourScheme = "color-scheme";

struct Portal {
    DBusConnection* connection = nullptr;
    dbus_uint32_t scheme = 0;
    bool withReadOne = true;
};

// Appends the scheme as a variant, inside `wrappings` more variants.
void appendScheme(DBusMessageIter& into, dbus_uint32_t scheme, int wrappings) {
    DBusMessageIter variant;
    dbus_message_iter_open_container(&into, DBUS_TYPE_VARIANT, wrappings > 0 ? "v" : "u", &variant);
    if (wrappings > 0) {
        appendScheme(variant, scheme, wrappings - 1);
    } else {
        dbus_message_iter_append_basic(&variant, DBUS_TYPE_UINT32, &scheme);
    }
    dbus_message_iter_close_container(&into, &variant);
}

bool asksForTheScheme(DBusMessage* call) {
    const char* space = nullptr;
    const char* key = nullptr;
    return dbus_message_get_args(call, nullptr, DBUS_TYPE_STRING, &space, DBUS_TYPE_STRING, &key,
                                 DBUS_TYPE_INVALID) != FALSE &&
           std::string_view(space) == kAppearance && std::string_view(key) == kColourScheme;
}

DBusHandlerResult answer(DBusConnection* connection, DBusMessage* call, void* data) {
    const Portal& portal = *static_cast<const Portal*>(data);
    const bool readOne = dbus_message_is_method_call(call, kSettings, "ReadOne") != FALSE;
    const bool read = dbus_message_is_method_call(call, kSettings, "Read") != FALSE;
    if (!readOne && !read) {
        return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
    }
    DBusMessage* reply = nullptr;
    if (readOne && !portal.withReadOne) {
        reply = dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_METHOD, "No such method");
    } else if (!asksForTheScheme(call)) {
        reply = dbus_message_new_error(call, "org.freedesktop.portal.Error.NotFound",
                                       "Requested setting not found");
    } else {
        reply = dbus_message_new_method_return(call);
        DBusMessageIter arguments;
        dbus_message_iter_init_append(reply, &arguments);
        appendScheme(arguments, portal.scheme, read ? 1 : 0);
    }
    dbus_connection_send(connection, reply, nullptr);
    dbus_message_unref(reply);
    return DBUS_HANDLER_RESULT_HANDLED;
}

void announce(const Portal& portal) {
    DBusMessage* signal = dbus_message_new_signal(kPortalPath, kSettings, "SettingChanged");
    DBusMessageIter arguments;
    dbus_message_iter_init_append(signal, &arguments);
    const char* space = kAppearance;
    const char* key = kColourScheme;
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &space);
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_STRING, &key);
    appendScheme(arguments, portal.scheme, 0);
    dbus_connection_send(portal.connection, signal, nullptr);
    dbus_message_unref(signal);
}

// Carries out the complete lines in `pending`; false on a line it does not know.
bool carryOut(Portal& portal, std::string& pending) {
    for (std::size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
        const std::string line = pending.substr(0, end);
        pending.erase(0, end + 1);
        unsigned scheme = 0;
        if (std::sscanf(line.c_str(), "set %u", &scheme) != 1) {
            std::fprintf(stderr, "fake portal: unknown line '%s'\n", line.c_str());
            return false;
        }
        portal.scheme = scheme;
        announce(portal);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::string_view(argv[3]) != "--without-read-one")) {
        std::fprintf(stderr, "usage: %s READY_FILE SCHEME [--without-read-one]\n", argv[0]);
        return 2;
    }
    Portal portal;
    portal.scheme = static_cast<dbus_uint32_t>(std::stoul(argv[2]));
    portal.withReadOne = argc == 3;
    DBusError error;
    dbus_error_init(&error);
    portal.connection = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (portal.connection == nullptr ||
        dbus_bus_request_name(portal.connection, kPortalName, DBUS_NAME_FLAG_DO_NOT_QUEUE,
                              &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        std::fprintf(stderr, "fake portal: cannot own %s: %s\n", kPortalName,
                     dbus_error_is_set(&error) ? error.message : "taken");
        return 1;
    }
    dbus_connection_add_filter(portal.connection, answer, &portal, nullptr);
    std::ofstream(argv[1]) << "ready\n";

    int busSocket = -1;
    dbus_connection_get_unix_fd(portal.connection, &busSocket);
    std::string pending;
    bool open = true;
    // What the name's request left read but not handled goes first, then each wakeup's.
    while (open && dbus_connection_get_is_connected(portal.connection) != FALSE) {
        dbus_connection_read_write(portal.connection, 0);
        while (dbus_connection_dispatch(portal.connection) == DBUS_DISPATCH_DATA_REMAINS) {
        }
        dbus_connection_flush(portal.connection);
        pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {busSocket, POLLIN, 0}};
        ::poll(watched, 2, -1);
        if (watched[0].revents != 0) {
            char bytes[256];
            const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
            pending.append(bytes, count > 0 ? static_cast<std::size_t>(count) : 0);
            open = count > 0 && carryOut(portal, pending);
        }
    }
    dbus_connection_flush(portal.connection);
    dbus_connection_close(portal.connection);
    dbus_connection_unref(portal.connection);
    return 0;
}
