// A stand-in for the desktop portal on a test's own session bus: it owns
// org.freedesktop.portal.Desktop, answers the appearance's colour scheme and announces each
// change that a line "set N" on its standard input makes, and its file chooser's OpenFile
// answers at once with the files given. Its standard input closing ends it.
//
//   tilepaint_fake_portal READY_FILE SCHEME [--without-read-one] [--choose URI]...
//
// READY_FILE is written once the name is owned. --without-read-one plays an older portal: ReadOne
// is an unknown method and Read answers the value wrapped in one more variant. Each --choose
// URI is a file the player picks in the chooser; without one, they cancel it.
#include <dbus/dbus.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Spelt out here again rather than shared with the game, so a misspelt name on either side
// fails the tests instead of agreeing with itself.
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColourScheme = "color-scheme";
constexpr const char* kFileChooser = "org.freedesktop.portal.FileChooser";
constexpr const char* kRequest = "org.freedesktop.portal.Request";
constexpr const char* kRequestPath = "/org/freedesktop/portal/desktop/request/1_1/fake";

struct Portal {
    DBusConnection* connection = nullptr;
    dbus_uint32_t scheme = 0;
    bool withReadOne = true;
    std::vector<std::string> chosen;  // file URIs
};

// OpenFile's answer: the request's handle, then its Response signal: 0 with the chosen files'
// "uris", or 1 (cancelled) without any.
void chooseFiles(DBusConnection* connection, DBusMessage* call, const Portal& portal) {
    DBusMessage* reply = dbus_message_new_method_return(call);
    const char* handle = kRequestPath;
    dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &handle, DBUS_TYPE_INVALID);
    dbus_connection_send(connection, reply, nullptr);
    dbus_message_unref(reply);

    DBusMessage* signal = dbus_message_new_signal(kRequestPath, kRequest, "Response");
    DBusMessageIter arguments;
    dbus_message_iter_init_append(signal, &arguments);
    const dbus_uint32_t response = portal.chosen.empty() ? 1 : 0;
    dbus_message_iter_append_basic(&arguments, DBUS_TYPE_UINT32, &response);
    DBusMessageIter results;
    dbus_message_iter_open_container(&arguments, DBUS_TYPE_ARRAY, "{sv}", &results);
    if (!portal.chosen.empty()) {
        DBusMessageIter entry;
        DBusMessageIter value;
        DBusMessageIter uris;
        const char* key = "uris";
        dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
        dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
        dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &value);
        dbus_message_iter_open_container(&value, DBUS_TYPE_ARRAY, "s", &uris);
        for (const std::string& uri : portal.chosen) {
            const char* text = uri.c_str();
            dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &text);
        }
        dbus_message_iter_close_container(&value, &uris);
        dbus_message_iter_close_container(&entry, &value);
        dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&arguments, &results);
    dbus_connection_send(connection, signal, nullptr);
    dbus_message_unref(signal);
}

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
    if (dbus_message_is_method_call(call, kFileChooser, "OpenFile") != FALSE) {
        chooseFiles(connection, call, portal);
        return DBUS_HANDLER_RESULT_HANDLED;
    }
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
    Portal portal;
    bool understood = argc >= 3;
    for (int at = 3; understood && at < argc; ++at) {
        const std::string_view option = argv[at];
        if (option == "--without-read-one") {
            portal.withReadOne = false;
        } else if (option == "--choose" && at + 1 < argc) {
            portal.chosen.emplace_back(argv[++at]);
        } else {
            understood = false;
        }
    }
    if (!understood) {
        std::fprintf(stderr, "usage: %s READY_FILE SCHEME [--without-read-one] [--choose URI]...\n",
                     argv[0]);
        return 2;
    }
    portal.scheme = static_cast<dbus_uint32_t>(std::stoul(argv[2]));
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
