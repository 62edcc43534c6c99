/*
 * Starts a program from a list of arguments, or only logs the list in headless runs. A spawned
 * child is handed to a detached thread that waits for it, so launch normally returns while the
 * program still runs.
 */
#include "platform/services/process_launcher.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <thread>

extern char** environ;

namespace platform {

namespace {

void reap(pid_t child) {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void SpawnLauncher::launch(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        throw std::invalid_argument("no program to launch");
    }
    std::vector<char*> arguments;
    arguments.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        // Borrows the strings' own memory, so argv must stay unchanged until the spawn returns.
        // The null after the last pointer marks the end of the list.
        arguments.push_back(const_cast<char*>(argument.c_str()));
    }
    arguments.push_back(nullptr);

    pid_t child = 0;
    const int error =
        ::posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments.data(), environ);
    // posix_spawnp returns its error number, so errno is not consulted.
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), "cannot start " + argv[0]);
    }
    try {
        std::thread(reap, child).detach();
    } catch (const std::system_error&) {
        // Without a thread to wait in the background, wait here rather than leave a zombie.
        reap(child);
    }
}

void LoggingLauncher::launch(const std::vector<std::string>& argv) {
    std::string line = "not started in a headless run:";
    for (const std::string& argument : argv) {
        line += " " + argument;
    }
    log_.write(line);
}

}  // namespace platform
