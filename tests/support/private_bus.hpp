#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/child_process.hpp"

// What the tests of the desktop portal share: a session bus of their own and the fake portal on it.

// A session bus of the test's own: dbus-daemon listening in the folder, with no services to
// start, so a desktop portal installed on the machine never answers in place of the test's.
class PrivateBus {
public:
    explicit PrivateBus(const std::filesystem::path& folder)
        : socket_(folder / "bus"), daemon_(arguments(folder, socket_), TILEPAINT_DBUS_DAEMON) {
        if (!waitForFile(socket_, 10)) {
            throw std::runtime_error("dbus-daemon did not start: " + daemon_.errors());
        }
    }
    std::string address() const { return "unix:path=" + socket_.string(); }

private:
    static std::vector<std::string> arguments(const std::filesystem::path& folder,
                                              const std::filesystem::path& socket) {
        const std::filesystem::path config = folder / "bus.conf";
        std::ofstream(config) << "<busconfig><type>session</type><listen>unix:path="
                              << socket.string()
                              << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                 "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                                 "</busconfig>\n";
        return {"--config-file=" + config.string(), "--nofork"};
    }

    std::filesystem::path socket_;
    ChildProcess daemon_;
};

// Sets an environment variable for the programs the test starts (or unsets it: nullopt), and
// puts the old value back.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ~EnvironmentSetting() { set(old_); }
    EnvironmentSetting(const EnvironmentSetting&) = delete;
    EnvironmentSetting& operator=(const EnvironmentSetting&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

    const char* name_;
    std::optional<std::string> old_;
};

// The test's desktop portal on the bus in DBUS_SESSION_BUS_ADDRESS, saying `scheme`; ready
// once it owns the portal's name.
class FakePortal {
public:
    // `chosen`: the file URIs its file chooser answers with (none: the player cancels).
    FakePortal(const std::filesystem::path& folder, int scheme, bool withReadOne,
               const std::vector<std::string>& chosen = {})
        : process_(arguments(folder, scheme, withReadOne, chosen), TILEPAINT_FAKE_PORTAL) {
        if (!waitForFile(folder / "portal-ready", 10)) {
            throw std::runtime_error("the fake portal did not start: " + process_.errors());
        }
    }
    // The desktop switches to another colour scheme, and the portal announces it.
    void change(int scheme) { process_.write("set " + std::to_string(scheme) + "\n"); }

private:
    static std::vector<std::string> arguments(const std::filesystem::path& folder, int scheme,
                                              bool withReadOne,
                                              const std::vector<std::string>& chosen) {
        std::vector<std::string> result = {(folder / "portal-ready").string(),
                                           std::to_string(scheme)};
        if (!withReadOne) {
            result.push_back("--without-read-one");
        }
        for (const std::string& uri : chosen) {
            result.push_back("--choose");
            result.push_back(uri);
        }
        return result;
    }

    ChildProcess process_;
};
