#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.hpp"

extern char** environ;

namespace {

const std::string kTryHelp = "Try 'tilepaint --help' for more information.\n";

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// What one run of the real program did.
struct Outcome {
    int exitCode = -1;
    std::string output;
    std::string errors;
};

// Starts the program with standard input from /dev/null and its standard output and error
// into the given files (a terminal's name puts one there); -1 when it cannot start.
pid_t startProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                   const std::filesystem::path& errors) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY, 0644);
    std::vector<std::string> words{TILEPAINT_EXE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, TILEPAINT_EXE, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : -1;
}

// The exit code of a started program once it ends; -1 when a signal ended it.
int exitCodeOf(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program to its end; reads back what it wrote unless that went to a device.
Outcome runProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                   const std::filesystem::path& errors) {
    Outcome run;
    const pid_t pid = startProgram(arguments, output, errors);
    if (pid < 0) {
        ADD_FAILURE() << "cannot start " << TILEPAINT_EXE;
        return run;
    }
    run.exitCode = exitCodeOf(pid);
    if (std::filesystem::is_regular_file(output)) {
        run.output = readFile(output);
    }
    if (std::filesystem::is_regular_file(errors)) {
        run.errors = readFile(errors);
    }
    return run;
}

class CommandLineTest : public ::testing::Test {
protected:
    Outcome run(const std::vector<std::string>& arguments,
                const std::filesystem::path& output = {}) const {
        return runProgram(arguments, output.empty() ? folder.path() / "out" : output,
                          folder.path() / "err");
    }
    TempFolder folder{"tilepaint-command-line"};
};

// The option column of a help text: each line that starts with "  -", up to the gap before
// its description ("--screen WxH", "-h, --help").
std::vector<std::string> helpOptions(const std::string& help) {
    std::vector<std::string> options;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  -", 0) == 0) {
            options.push_back(line.substr(2, line.find("  ", 2) - 2));
        }
    }
    return options;
}

// A font macro's line as the reader sees it: .B and .I join their words with spaces, the
// alternating ones (.BI, .BR, ...) run them together; quotes group, "\-" is a hyphen.
std::string renderedMacro(const std::string& line) {
    const std::string macro = line.substr(0, line.find(' '));
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (std::size_t i = macro.size(); i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) {
                words.push_back(word);
            }
            word.clear();
            inWord = false;
        } else if (c == '\\' && i + 1 < line.size() && line[i + 1] == '-') {
            word += '-';
            inWord = true;
            ++i;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
    }
    const std::string separator = macro == ".B" || macro == ".I" ? " " : "";
    std::string rendered;
    for (const std::string& each : words) {
        rendered += (rendered.empty() ? "" : separator) + each;
    }
    return rendered;
}

// The tags of the manual page's OPTIONS section: the line after each .TP.
std::vector<std::string> manualOptions(const std::string& page) {
    std::vector<std::string> options;
    std::istringstream lines(page);
    bool inOptions = false;
    bool tagNext = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".SH", 0) == 0) {
            inOptions = line == ".SH OPTIONS";
        } else if (inOptions && line == ".TP") {
            tagNext = true;
        } else if (tagNext) {
            options.push_back(renderedMacro(line));
            tagNext = false;
        }
    }
    return options;
}

std::pair<std::uint32_t, std::uint32_t> pngSize(const std::filesystem::path& file) {
    const std::string bytes = readFile(file);
    if (bytes.size() < 24) {
        return {0, 0};
    }
    auto bigEndian = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        }
        return value;
    };
    return {bigEndian(16), bigEndian(20)};
}

// However a valid command line spells its options (a value as the next argument or after
// "=", options shortened, in any order, "--" after them), the run is the same: the screen,
// the frame time, the data folder and the preference all arrive.
TEST_F(CommandLineTest, EverySpellingOfAValidCommandLineRunsTheSameGame) {
    const struct {
        const char* name;
        std::vector<std::string> (*arguments)(const std::string& script, const std::string& data);
    } spellings[] = {
        {"values as next arguments",
         [](const std::string& script, const std::string& data) -> std::vector<std::string> {
             return {"--headless", "--script",   script, "--screen", "64x48",      "--dt",
                     "0.25",       "--data-dir", data,   "--prefer", "theme=night"};
         }},
        {"values after =",
         [](const std::string& script, const std::string& data) -> std::vector<std::string> {
             return {"--headless", "--script=" + script, "--screen=64x48",
                     "--dt=0.25",  "--data-dir=" + data, "--prefer=theme=night"};
         }},
        {"shortened, reordered, -- at the end",
         [](const std::string& script, const std::string& data) -> std::vector<std::string> {
             return {
                 "--scri=" + script, "--data", data,      "--pre", "theme=night", "--dt", "0.25",
                 "--scree",          "64x48",  "--headl", "--"};
         }},
    };
    for (const auto& spelling : spellings) {
        const std::filesystem::path runFolder = folder.path() / spelling.name;
        std::filesystem::create_directories(runFolder);
        const std::filesystem::path script = runFolder / "script.txt";
        std::ofstream(script) << "frames 2\ndump " << (runFolder / "state.json").string()
                              << "\nscreenshot " << (runFolder / "screen.png").string() << "\n";
        const std::filesystem::path data = runFolder / "data";
        const Outcome result = run(spelling.arguments(script.string(), data.string()));
        ASSERT_EQ(result.exitCode, 0) << spelling.name << ": " << result.errors;
        const nlohmann::json state = nlohmann::json::parse(readFile(runFolder / "state.json"));
        EXPECT_DOUBLE_EQ(state["time"].get<double>(), 0.5) << spelling.name;
        EXPECT_EQ(pngSize(runFolder / "screen.png"), std::make_pair(64u, 48u)) << spelling.name;
        const std::string preferences = readFile(data / "preferences.json");
        EXPECT_NE(preferences.find("night"), std::string::npos) << spelling.name << preferences;
    }
}

// Each kind of usage error: one line naming it, the pointer to --help, exit code 2, and nothing
// on standard output.
TEST_F(CommandLineTest, AUsageErrorIsOneLineAndWhereToReadMore) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--headless", "--script", "-", "--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--=x"}, "unknown option '--=x'"},
        {{"-hx"}, "unknown option '-x'"},
        {{"--s", "-"}, "option '--s' is ambiguous: --script or --screen"},
        {{"--headless=yes", "--script", "-"}, "--headless takes no value"},
        {{"--help=me"}, "--help takes no value"},
        {{"--headless", "--script"}, "--script needs a value"},
        {{"--screen=wide"}, "--screen takes WIDTHxHEIGHT, not 'wide'"},
        {{"--screen", "20000x10"},
         "--screen 20000x10 is too large: each side may have at most 16384 pixels"},
        {{"--dt=0"}, "--dt takes seconds from 0.0001 to 1, not '0'"},
        {{"--prefer", "theme"}, "--prefer takes KEY=VALUE, not 'theme'"},
        {{"picture.png"}, "unexpected argument 'picture.png': tilepaint takes options only"},
        {{"--", "--help"}, "unexpected argument '--help': tilepaint takes options only"},
        {{"-"}, "unexpected argument '-': tilepaint takes options only"},
        {{"--headless"}, "--headless needs --script FILE"},
        {{"--script=-"}, "--script works with --headless"},
    };
    for (const auto& c : cases) {
        const Outcome result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_EQ(result.errors, "tilepaint: " + std::string(c.message) + "\n" + kTryHelp);
        EXPECT_EQ(result.output, "") << c.message;
    }
}

TEST_F(CommandLineTest, HelpAndVersionGoToStandardOutputAndFitEightyColumns) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.errors, "");
    EXPECT_EQ(help.output.rfind("Usage: tilepaint [OPTION]...\n", 0), 0u) << help.output;
    std::istringstream lines(help.output);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    }
    EXPECT_EQ(run({"-h"}).output, help.output);

    const Outcome version = run({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.errors, "");
    EXPECT_EQ(version.output, "tilepaint " TILEPAINT_VERSION "\n");
    EXPECT_EQ(run({"-V"}).output, version.output);
}

// A help or version text that could not be written is a failure, said so, never a silent 0.
TEST_F(CommandLineTest, ATextThatCannotBeWrittenFails) {
    for (const std::string what : {"help", "version"}) {
        const Outcome result = run({"--" + what}, "/dev/full");
        EXPECT_EQ(result.exitCode, 1) << what;
        EXPECT_EQ(result.errors,
                  "tilepaint: cannot write the " + what + ": " + std::strerror(ENOSPC) + "\n");
    }
}

// Every option of --help is on the manual page and the other way round, in the same order and
// with the same argument names.
TEST_F(CommandLineTest, TheManualPageListsTheOptionsOfHelp) {
    const std::vector<std::string> fromHelp = helpOptions(run({"--help"}).output);
    EXPECT_GE(fromHelp.size(), 13u);
    EXPECT_EQ(manualOptions(readFile(TILEPAINT_MAN_PAGE)), fromHelp);
}

// Log lines on a terminal say which program wrote them; on a file (as drivers and tests read
// them) they stay plain.
TEST_F(CommandLineTest, LogLinesCarryTheProgramsNameOnATerminalOnly) {
    const std::vector<std::string> arguments{"--headless", "--script", "-", "--data-dir",
                                             (folder.path() / "data").string()};
    const Outcome plain = run(arguments);
    ASSERT_EQ(plain.exitCode, 0) << plain.errors;
    EXPECT_NE(("\n" + plain.errors).find("\napp paused\n"), std::string::npos) << plain.errors;
    EXPECT_EQ(plain.errors.find("tilepaint:"), std::string::npos) << plain.errors;

    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::filesystem::path side = ::ptsname(terminal);
    const pid_t pid = startProgram(arguments, folder.path() / "out", side);
    ASSERT_GE(pid, 0);
    std::string seen;
    // Read while it runs: the terminal's buffer is small, and its last close ends the reading.
    for (char buffer[4096];;) {
        pollfd ready{terminal, POLLIN, 0};
        if (::poll(&ready, 1, 60000) <= 0) {
            break;
        }
        const ssize_t got = ::read(terminal, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(terminal);
    EXPECT_EQ(exitCodeOf(pid), 0) << seen;
    EXPECT_NE(seen.find("tilepaint: app paused"), std::string::npos) << seen;
}

}  // namespace
