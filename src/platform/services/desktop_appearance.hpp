#pragma once

#include <memory>
#include <string>

namespace platform {

class Log;

// The desktop's preference between a dark and a light look; unknown until the desktop has said.
enum class DesktopLook { unknown, dark, light };

const char* desktopLookName(DesktopLook look);

// Asks the desktop portal (org.freedesktop.portal.Settings on the session bus) for the
// appearance's colour scheme and follows its changes. Nothing here waits for the bus: the
// question goes out at construction and poll() takes whatever has arrived since, so a slow or
// absent bus costs nothing. A bus or portal that cannot answer leaves the look unknown, with
// one log line for the whole run.
class DesktopAppearance {
public:
    // The session bus is DBUS_SESSION_BUS_ADDRESS or, without one, $XDG_RUNTIME_DIR/bus.
    explicit DesktopAppearance(Log& log);
    DesktopAppearance(const DesktopAppearance&) = delete;
    DesktopAppearance& operator=(const DesktopAppearance&) = delete;
    ~DesktopAppearance();

    // Reads and handles what the bus has sent, without blocking.
    void poll();
    DesktopLook look() const { return look_; }
    // Counts every change of look(), so users can tell when to look again.
    int changes() const { return changes_; }

private:
    struct Bus;

    void setLook(DesktopLook look);
    void complain(const std::string& why);

    Log& log_;
    std::unique_ptr<Bus> bus_;
    DesktopLook look_ = DesktopLook::unknown;
    int changes_ = 0;
    bool complained_ = false;
};

}  // namespace platform
