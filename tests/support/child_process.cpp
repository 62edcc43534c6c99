/*
 * Runs a program through posix_spawn, feeds it through a pipe and collects its exit code and error
 * output. Both wait() and running() can reap the child; whichever does so sets ended_ and stores
 * the exit code, and from then on the process id is not signalled or waited for again. The helpers
 * at the end run a child in one call, supply an unused process id and poll for a file.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::filesystem::path& program, ErrorOutput errorOutput) {
    // Together with this process's id, the counter gives each child its own error file, even when
    // several are alive at once.
    static int counter = 0;
    errorFile_ =
        std::filesystem::temp_directory_path() / ("tilepaint-child-" + std::to_string(::getpid()) +
                                                  "-" + std::to_string(counter++) + ".err");
    int pipeEnds[2];
    int errorEnds[2] = {-1, -1};
    // O_CLOEXEC keeps the spare ends out of the child, where an inherited read end would count as
    // a reader. The copy that dup2 puts on standard error does not carry the flag and stays open.
    if (::pipe(pipeEnds) != 0 ||
        (errorOutput == ErrorOutput::closedPipe && ::pipe2(errorEnds, O_CLOEXEC) != 0)) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child carries out these actions in the order they are added. It must also close its copy
    // of the write end, or it would hold its own input open and never see the end of it.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    if (errorOutput == ErrorOutput::closedPipe) {
        posix_spawn_file_actions_adddup2(&actions, errorEnds[1], STDERR_FILENO);
    } else {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // This process ignores SIGPIPE (below), and an ignored signal stays ignored across exec.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGHUP);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    std::vector<std::string> argv = {program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings of argv, which must not change from here until the spawn.
    // The list ends with a null pointer, as exec requires.
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    const int failed =
        posix_spawn(&pid_, program.c_str(), &actions, &attributes, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(pipeEnds[0]);
    if (errorOutput == ErrorOutput::closedPipe) {
        // Both ends closed here: the pipe has no reader left.
        ::close(errorEnds[0]);
        ::close(errorEnds[1]);
    }
    // The destructor does not run when a constructor throws, so the write end is closed here by
    // hand.
    if (failed != 0) {
        ::close(pipeEnds[1]);
        throw std::runtime_error("cannot start " + program.string());
    }
    input_ = pipeEnds[1];
    // A child that exits early must not kill the test with SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    // A child already reaped is left alone, since the system may have given its id to another
    // process. One still unreaped is killed and then waited for, so that no zombie remains.
    if (!ended_) {
        ::kill(pid_, SIGKILL);
        wait();
    }
    std::filesystem::remove(errorFile_);
}

void ChildProcess::write(const std::string& text) {
    std::size_t done = 0;
    // A pipe may take only part of the text at a time, so the loop carries on from what was
    // written. If the child has gone, the write fails and the rest is dropped without an error.
    while (done < text.size()) {
        const ssize_t written = ::write(input_, text.data() + done, text.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

// Setting input_ to -1 makes repeated calls harmless; a second close could hit a descriptor that
// has since been reused.
void ChildProcess::closeInput() {
    if (input_ >= 0) {
        ::close(input_);
        input_ = -1;
    }
}

void ChildProcess::sendSignal(int signal) {
    if (!ended_) {
        ::kill(pid_, signal);
    }
}

int ChildProcess::wait() {
    // A child that reads to the end of its input would never finish while this end stays open, and
    // both sides would wait for each other.
    closeInput();
    if (!ended_) {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ended_ = true;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return exitCode_;
}

bool ChildProcess::running() {
    if (ended_) {
        return false;
    }
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs and its id once it has ended and
    // been reaped.
    if (::waitpid(pid_, &status, WNOHANG) != pid_) {
        return true;
    }
    ended_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    closeInput();
    return false;
}

std::string ChildProcess::errors() const {
    std::ifstream in(errorFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int runToEnd(const std::vector<std::string>& arguments, const std::string& input,
             std::string* errors) {
    ChildProcess child(arguments);
    child.write(input);
    const int code = child.wait();
    if (errors != nullptr) {
        *errors = child.errors();
    }
    return code;
}

int endedProcessId() {
    // The child leaves through _exit, which skips the exit handlers copied from the test. It is
    // then reaped, since a zombie would still occupy its id.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

bool waitForFile(const std::filesystem::path& file, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::filesystem::exists(file)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
