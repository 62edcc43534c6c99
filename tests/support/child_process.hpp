#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The real program (or a copy of it elsewhere) run as a separate process, with a pipe to its
// standard input and its standard error kept in a file. It starts with SIGHUP and SIGPIPE at
// their default actions, as from a shell, whatever this process does with them.
class ChildProcess {
public:
    // Where standard error goes: the file errors() reads, or a pipe whose reader has gone, so
    // that every write to it fails (with SIGPIPE).
    enum class ErrorOutput { file, closedPipe };

    explicit ChildProcess(const std::vector<std::string>& arguments,
                          const std::filesystem::path& program = TILEPAINT_EXE,
                          ErrorOutput errorOutput = ErrorOutput::file);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    void write(const std::string& text);
    void closeInput();
    void sendSignal(int signal);
    // Waits for the process to end; its exit code, or -1 when a signal ended it.
    int wait();
    // False once the process has ended (it is then reaped, and wait() returns at once).
    bool running();
    // What it wrote to standard error; empty for a closed pipe.
    std::string errors() const;
    int pid() const { return pid_; }

private:
    int pid_ = -1;
    int input_ = -1;
    std::filesystem::path errorFile_;
    bool ended_ = false;
    int exitCode_ = -1;
};

// Runs the program to its end with the given standard input; returns the exit code.
int runToEnd(const std::vector<std::string>& arguments, const std::string& input,
             std::string* errors = nullptr);

// The id of a process that has ended: no process runs under it (until the system reuses it).
int endedProcessId();

// Waits up to `seconds` for a file to appear; true when it did.
bool waitForFile(const std::filesystem::path& file, double seconds);
