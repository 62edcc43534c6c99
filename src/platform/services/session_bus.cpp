/*
 * Finds the session bus's address and holds one private libdbus connection to it. open() connects
 * and queues the greeting and the match rule, ask() queues a method call, and pump(), called again
 * and again, does the reading, writing and dispatching that moves them along. Once a reply is
 * there, takeReply() hands it over and empties the caller's pending slot.
 */
#include "platform/services/session_bus.hpp"

#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>

namespace platform {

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
    // The path becomes a value in D-Bus's address syntax, where some characters must be written as
    // %XX: /run/my user/bus gives unix:path=/run/my%20user/bus.
    char* escaped = dbus_address_escape_value(socket.c_str());
    if (escaped == nullptr) {
        return "";
    }
    std::string address = std::string("unix:path=") + escaped;
    dbus_free(escaped);
    return address;
}

SessionConnection::SessionConnection(DBusHandleMessageFunction filter, void* data)
    : filter_(filter), data_(data) {}

SessionConnection::~SessionConnection() {
    if (connection_ != nullptr) {
        if (filtered_) {
            dbus_connection_remove_filter(connection_, filter_, data_);
        }
        // libdbus requires a private connection to be closed before its last reference is dropped.
        dbus_connection_close(connection_);
        dbus_connection_unref(connection_);
    }
}

bool SessionConnection::open(const std::string& address, const std::string& rule,
                             std::string& problem) {
    DBusError error;
    dbus_error_init(&error);
    connection_ = dbus_connection_open_private(address.c_str(), &error);
    if (connection_ == nullptr) {
        problem = std::string("no session bus (") + error.message + ")";
        dbus_error_free(&error);
        return false;
    }
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    filtered_ = dbus_connection_add_filter(connection_, filter_, data_, nullptr) != FALSE;
    if (!filtered_) {
        problem = "cannot hear the session bus";
        return false;
    }
    const char* ruleText = rule.c_str();
    // A connection opened this way does not register itself, and the bus wants Hello before
    // anything else, so it is queued ahead of AddMatch. The && chain below queues neither message
    // unless both were built.
    DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                      DBUS_INTERFACE_DBUS, "Hello");
    DBusMessage* subscription = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS,
                                                             DBUS_INTERFACE_DBUS, "AddMatch");
    const bool sent = hello != nullptr && subscription != nullptr &&
                      dbus_message_append_args(subscription, DBUS_TYPE_STRING, &ruleText,
                                               DBUS_TYPE_INVALID) != FALSE &&
                      dbus_connection_send(connection_, hello, nullptr) != FALSE &&
                      dbus_connection_send(connection_, subscription, nullptr) != FALSE;
    // Sending takes references of its own, so ours are released whether or not it worked.
    for (DBusMessage* message : {hello, subscription}) {
        if (message != nullptr) {
            dbus_message_unref(message);
        }
    }
    if (!sent) {
        problem = "cannot ask the session bus";
    }
    return sent;
}

bool SessionConnection::ask(DBusMessage* call, DBusPendingCall*& pending) {
    dropQuestion(pending);
    // On a closed connection libdbus reports success yet leaves `pending` null, hence the second
    // test. There is no timeout: an unanswered question stays until dropQuestion().
    const bool sent = dbus_connection_send_with_reply(connection_, call, &pending,
                                                      DBUS_TIMEOUT_INFINITE) != FALSE &&
                      pending != nullptr;
    dbus_message_unref(call);
    return sent;
}

bool SessionConnection::pump() {
    dbus_connection_read_write(connection_, 0);
    // One read can bring several messages and each dispatch handles one, so this runs until no
    // more are reported.
    while (dbus_connection_dispatch(connection_) == DBUS_DISPATCH_DATA_REMAINS) {
    }
    return dbus_connection_get_is_connected(connection_) != FALSE;
}

void dropQuestion(DBusPendingCall*& pending) {
    if (pending != nullptr) {
        dbus_pending_call_cancel(pending);
        dbus_pending_call_unref(pending);
        pending = nullptr;
    }
}

DBusMessage* takeReply(DBusPendingCall*& pending) {
    if (pending == nullptr || dbus_pending_call_get_completed(pending) == FALSE) {
        return nullptr;
    }
    // A reply may be stolen only from a completed call; the caller then owns it and must unref it.
    DBusMessage* reply = dbus_pending_call_steal_reply(pending);
    dropQuestion(pending);
    return reply;
}

// A reply that is not an error leaves both fields null and gives ": ".
std::string errorText(DBusMessage* reply) {
    DBusError error;
    dbus_error_init(&error);
    dbus_set_error_from_message(&error, reply);
    std::string text = std::string(error.name != nullptr ? error.name : "") + ": " +
                       (error.message != nullptr ? error.message : "");
    dbus_error_free(&error);
    return text;
}

}  // namespace platform
