#pragma once

#include <dbus/dbus.h>

#include <string>

namespace platform {

// The desktop portal's name and object on the session bus.
inline constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
inline constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";

// The session bus's address, as libdbus would find it but without starting a bus of its own
// ("autolaunch:"): DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus when it is a socket, else
// "" (there is none).
std::string sessionBusAddress();

// A private connection to the session bus for one asker of the desktop portal. Nothing waits:
// the bus's greeting and the match for the signals it wants go out as soon as the bus lets it
// in, and every message that comes is handed to its filter while pump() dispatches.
class SessionConnection {
public:
    SessionConnection(DBusHandleMessageFunction filter, void* data);
    SessionConnection(const SessionConnection&) = delete;
    SessionConnection& operator=(const SessionConnection&) = delete;
    ~SessionConnection();

    // Connects and asks to hear the signals `rule` matches. False, with why in `problem`, when
    // there is no bus at the address or nothing can be sent.
    bool open(const std::string& address, const std::string& rule, std::string& problem);
    // Sends the call (which it releases), its reply to come in `pending` (an earlier question
    // there is dropped first). False when it cannot be sent.
    bool ask(DBusMessage* call, DBusPendingCall*& pending);
    // Reads and dispatches what has come, without waiting; false once the bus has closed.
    bool pump();

private:
    DBusHandleMessageFunction filter_;
    void* data_;
    DBusConnection* connection_ = nullptr;
    bool filtered_ = false;  // the filter was added
};

// Cancels and releases a question still waiting for its reply, if any.
void dropQuestion(DBusPendingCall*& pending);

// The reply that has come for the question, which is then let go; null while none has.
DBusMessage* takeReply(DBusPendingCall*& pending);

// "name: message" of an error reply.
std::string errorText(DBusMessage* reply);

}  // namespace platform
