#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/disc_edges.hpp"
#include "support/engine_fixture.hpp"
#include "support/script_dump.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// A program started with changes to this process's environment (a value of "" removes the
// variable), its standard error in a file.
class Program {
public:
    Program(const std::vector<std::string>& command,
            const std::map<std::string, std::string>& environment,
            const std::filesystem::path& errorFile)
        : errorFile_(errorFile) {
        std::vector<std::string> variables;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string variable = *entry;
            const std::string name = variable.substr(0, variable.find('='));
            if (environment.count(name) == 0) {
                variables.push_back(variable);
            }
        }
        for (const auto& [name, value] : environment) {
            if (!value.empty()) {
                variables.push_back(name + "=" + value);
            }
        }
        std::vector<std::string> arguments = command;
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorFile_.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            wait(5);
        }
    }

    bool started() const { return pid_ > 0; }
    // The processor time it has used so far, in seconds (user and system).
    double cpuSeconds() const {
        std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
        const std::string stat{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        // The fields after the command's name, which is in parentheses and may hold spaces:
        // utime and stime are the 14th and 15th of the whole line.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
        if (values.size() < 13) {
            return -1;
        }
        return static_cast<double>(std::stoll(values[11]) + std::stoll(values[12])) /
               static_cast<double>(::sysconf(_SC_CLK_TCK));
    }
    void signal(int number) const { ::kill(pid_, number); }
    // The exit code, -1 for a signal, or -2 when it has not ended within `seconds`.
    int wait(double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (!ended_) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            } else if (Clock::now() > until) {
                return -2;
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        return code_;
    }
    std::string errors() const {
        std::ifstream in(errorFile_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path errorFile_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int code_ = -1;
};

// Runs a command to its end and gives what it printed.
std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            text += buffer;
        }
        ::pclose(pipe);
    }
    return text;
}

bool installed(const char* program) {
    return !output(std::string("command -v ") + program + " 2>/dev/null").empty();
}

template <class Condition>
bool waitFor(double seconds, Condition condition) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The framebuffer Xvfb keeps in a file (XWD format: a header of big-endian 32-bit fields, the
// window name, a colour map, then the pixels).
struct Framebuffer {
    std::vector<std::uint8_t> bytes;
    std::uint32_t field(int index) const {
        const std::size_t at = static_cast<std::size_t>(index) * 4;
        return static_cast<std::uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 |
               bytes[at + 2] << 8 | bytes[at + 3];
    }
    // 0xRRGGBB of a pixel, counted from the screen's upper-left corner.
    std::uint32_t pixel(int x, int y) const {
        const std::size_t start = field(0) + field(19) * 12;
        const std::size_t at = start + static_cast<std::size_t>(y) * field(12) +
                               static_cast<std::size_t>(x) * (field(11) / 8);
        return static_cast<std::uint32_t>(bytes[at + 2]) << 16 | bytes[at + 1] << 8 | bytes[at];
    }
};

Framebuffer readFramebuffer(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
}

int channel(std::uint32_t colour, int shift) {
    return static_cast<int>(colour >> shift & 0xFF);
}

// The game's window and where it stands (xdotool's X, Y, WIDTH and HEIGHT). SDL may make its
// window again when it sets up drawing, so the name is looked up afresh until that window
// answers.
bool findGameWindow(const std::string& xdotool, std::string& window,
                    std::map<std::string, int>& geometry) {
    window = output(xdotool + "search --name '^tilepaint$' 2>/dev/null | tail -n 1");
    window.erase(window.find_last_not_of("\n") + 1);
    geometry.clear();
    if (window.empty()) {
        return false;
    }
    std::istringstream lines(
        output(xdotool + "getwindowgeometry --shell " + window + " 2>/dev/null"));
    for (std::string line; std::getline(lines, line);) {
        const auto equals = line.find('=');
        if (equals != std::string::npos) {
            geometry[line.substr(0, equals)] = std::stoi(line.substr(equals + 1));
        }
    }
    return geometry.count("WIDTH") != 0;
}

// The program's environment on the virtual display, with the leak check on. Libraries' own
// leaks are suppressed by name in lsan.supp. Mesa's software GL driver is loaded first and so
// stays loaded: unloaded when the display closes, as it otherwise is, the blocks its globals
// still point to would look leaked, with a stack that ends in a library no longer there.
std::map<std::string, std::string> desktopEnvironment(const std::string& display) {
    std::map<std::string, std::string> environment{
        {"DISPLAY", display},
        {"SDL_VIDEODRIVER", "x11"},
        {"LSAN_OPTIONS", "suppressions=" TILEPAINT_LSAN_SUPPRESSIONS ":print_suppressions=0"}};
    for (const char* folder : {"/usr/lib/x86_64-linux-gnu/dri", "/usr/lib/aarch64-linux-gnu/dri",
                               "/usr/lib64/dri", "/usr/lib/dri"}) {
        const std::filesystem::path driver = std::filesystem::path(folder) / "swrast_dri.so";
        if (std::filesystem::exists(driver)) {
            environment["LD_PRELOAD"] = driver.string();
            // The sanitizer's runtime need not come first for a library loaded this way.
            environment["ASAN_OPTIONS"] = "verify_asan_link_order=0";
            break;
        }
    }
    return environment;
}

// A virtual X display of its own (Xvfb picks a free one and names it on its standard error, so
// tests running side by side never share one), its framebuffer kept in a file in `folder`. It
// never resets: by default an X server starts afresh each time its last client leaves, and a
// client that connects meanwhile (the game, just after xdotool has looked) is refused, which a
// loaded machine makes likely.
class VirtualDisplay {
public:
    VirtualDisplay(const std::filesystem::path& folder, const std::string& screen)
        : folder_(folder),
          server_({"Xvfb", "-displayfd", "2", "-screen", "0", screen, "-fbdir", folder.string(),
                   "-nolisten", "tcp", "-noreset"},
                  {}, folder / "xvfb.err") {}
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() {
        server_.signal(SIGTERM);
        server_.wait(10);
    }

    // Whether the display has started and answers a client; on a loaded machine it can take a
    // moment more to answer than to name itself.
    bool answers() {
        if (!server_.started()) {
            why_ = "Xvfb did not start";
            return false;
        }
        const bool named = waitFor(30, [&] {
            std::istringstream lines(server_.errors());
            for (std::string line; std::getline(lines, line);) {
                if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                    name_ = ":" + line;
                }
            }
            return !name_.empty() && std::filesystem::exists(framebuffer());
        });
        if (!named) {
            why_ = "Xvfb did not start: " + server_.errors();
            return false;
        }
        if (!waitFor(30, [&] {
                return !output("DISPLAY=" + name_ + " xdotool getdisplaygeometry 2>/dev/null")
                            .empty();
            })) {
            why_ = "Xvfb does not answer on " + name_ + ": " + server_.errors();
            return false;
        }
        return true;
    }
    const std::string& name() const { return name_; }
    const std::string& why() const { return why_; }
    std::filesystem::path framebuffer() const { return folder_ / "Xvfb_screen0"; }

private:
    std::filesystem::path folder_;
    Program server_;
    std::string name_;
    std::string why_;
};

class DesktopWindowTest : public ::testing::Test {
protected:
    DesktopWindowTest() : folder(makeTempFolder("tilepaint-desktop")) {}
    ~DesktopWindowTest() override { std::filesystem::remove_all(folder); }
    std::vector<std::string> game(const std::vector<std::string>& more = {}) const {
        std::vector<std::string> command{TILEPAINT_EXE, "--data-dir", (folder / "data").string()};
        command.insert(command.end(), more.begin(), more.end());
        return command;
    }
    std::filesystem::path folder;
};

// The real program in a virtual X display: left alone, the menu uses little of the processor;
// then the menu's animals category is tapped with xdotool, and the screen, read from Xvfb's
// framebuffer, shows its button filled in.
TEST_F(DesktopWindowTest, TheDesktopProgramDrawsAWindowRestsWhenIdleAndAnswersATap) {
    if (!installed("Xvfb") || !installed("xdotool") || !installed("xprop")) {
        GTEST_SKIP() << "skipped: Xvfb, xdotool or xprop is not installed "
                        "(apt-get install xvfb xdotool x11-utils)";
    }
    VirtualDisplay screen(folder, "600x1000x24");
    ASSERT_TRUE(screen.answers()) << screen.why();
    const std::string& display = screen.name();
    const auto framebuffer = screen.framebuffer();
    const std::string xdotool = "DISPLAY=" + display + " xdotool ";

    Program tilepaint(game(), desktopEnvironment(display), folder / "tilepaint.err");
    ASSERT_TRUE(tilepaint.started());
    std::string window;
    std::map<std::string, int> geometry;
    const auto findWindow = [&] { return findGameWindow(xdotool, window, geometry); };
    // The animals button is centred 206 pixels from the left, 192 from the top; its inside,
    // away from the icon and the label, is pale amber until the category is chosen (and white
    // while the first start's loading ring covers the menu).
    const auto insideBlue = [&] {
        return channel(
            readFramebuffer(framebuffer).pixel(geometry["X"] + 206 - 40, geometry["Y"] + 192 - 40),
            0);
    };
    // Generous limits: a sanitizer build on a loaded two-core machine starts slowly.
    ASSERT_TRUE(waitFor(60,
                        [&] {
                            if (!findWindow()) {
                                return false;
                            }
                            const int blue = insideBlue();
                            return blue > 200 && blue < 245;
                        }))
        << "the menu is not on the screen\n"
        << tilepaint.errors();
    ASSERT_EQ(geometry["WIDTH"], 540);
    ASSERT_EQ(geometry["HEIGHT"], 960);
    // The desktop finds the game's entry, and its icon, by the window's class.
    EXPECT_EQ(output(xdotool + "search --classname '^com\\.tilepaint\\.game$' | tail -n 1"),
              window + "\n");
    EXPECT_EQ(output("DISPLAY=" + display + " xprop -id " + window +
                     " -notype 32c _NET_WM_ICON | head -c 25"),
              "_NET_WM_ICON = 256, 256, ");

    // Left alone, the menu waits instead of drawing frames that change nothing: a fraction of
    // one core (a loop that draws every frame keeps one busy). The first start's own work (its
    // first batch loaded, saved and laid out) can go on a while after the menu shows, the longer
    // the busier the machine: the share is measured once a first quiet half second shows that
    // it is over.
    const auto shareOfACore = [&](double seconds) {
        const double cpuBefore = tilepaint.cpuSeconds();
        const auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return (tilepaint.cpuSeconds() - cpuBefore) /
               std::chrono::duration<double>(Clock::now() - start).count();
    };
    constexpr double kIdleShare = 0.2;
    ASSERT_TRUE(waitFor(60, [&] { return shareOfACore(0.5) < kIdleShare; }))
        << "the menu never comes to rest";
    const double idleShare = shareOfACore(2);
    EXPECT_LT(idleShare, kIdleShare)
        << "an idle menu keeps " << idleShare * 100 << " % of a core busy";

    // A tap after the wait is drawn at once.
    output(xdotool + "mousemove --window " + window + " 206 192 click 1");
    ASSERT_TRUE(waitFor(30, [&] { return insideBlue() < 150; }))
        << "the animals button was not filled in";

    // SIGTERM closes the window as a click on its close button does: the app is told it pauses
    // in one more frame, then the program ends cleanly (generous: the sanitizer's leak check
    // runs as it ends).
    tilepaint.signal(SIGTERM);
    EXPECT_EQ(tilepaint.wait(60), 0) << tilepaint.errors();
    const std::string errors = tilepaint.errors();
    EXPECT_NE(errors.find("stopping on signal " + std::to_string(SIGTERM)), std::string::npos)
        << errors;
    EXPECT_NE(errors.find("app paused"), std::string::npos) << errors;
}

// Where the menu's rate control stands on a screen of this size, from a headless run's snapshot:
// the window lays the menu out exactly as a headless screen of its size does.
nlohmann::json rateControlOn(const std::filesystem::path& folder, int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const std::filesystem::path dump = folder / ("headless-" + size + ".json");
    std::string errors;
    if (runToEnd({"--headless", "--screen", size, "--data-dir", (folder / "headless").string(),
                  "--script", "-"},
                 "frames 2\ndump " + dump.string() + "\n", &errors) != 0) {
        ADD_FAILURE() << errors;
        return nullptr;
    }
    return buttonAt(nlohmann::json::parse(std::ifstream(dump)),
                    "Menu/Catalogue/Header/Rate")["rect"];
}

// The real program in a window resized to three shapes: each time the menu is laid out again
// for the window's shape and its round rate control is drawn round, measured in Xvfb's
// framebuffer. F11 twice leaves the window as it was; the window's size and place are kept
// in the preferences as it closes and the next run opens there; a kept place that no display
// shows opens centred at the default size instead; --screen wins over what was kept.
TEST_F(DesktopWindowTest, TheWindowNeverStretchesAndKeepsItsPlace) {
    if (!installed("Xvfb") || !installed("xdotool")) {
        GTEST_SKIP() << "skipped: Xvfb or xdotool is not installed (apt-get install xvfb xdotool)";
    }
    struct Shape {
        int width;
        int height;
        nlohmann::json rate;
    };
    std::vector<Shape> shapes{{900, 600, {}}, {1000, 1000, {}}, {1920, 1080, {}}};
    for (Shape& shape : shapes) {
        shape.rate = rateControlOn(folder, shape.width, shape.height);
        ASSERT_TRUE(shape.rate.is_array()) << shape.width << "x" << shape.height;
    }
    VirtualDisplay screen(folder, "2000x1200x24");
    ASSERT_TRUE(screen.answers()) << screen.why();
    const std::string xdotool = "DISPLAY=" + screen.name() + " xdotool ";
    std::string window;
    std::map<std::string, int> geometry;
    const auto windowPixels = [&]() -> PixelAt {
        auto framebuffer = std::make_shared<Framebuffer>(readFramebuffer(screen.framebuffer()));
        const int left = geometry["X"];
        const int top = geometry["Y"];
        const int width = geometry["WIDTH"];
        const int height = geometry["HEIGHT"];
        return [framebuffer, left, top, width, height](int x, int y) -> std::uint32_t {
            return x < 0 || y < 0 || x >= width || y >= height
                       ? 0
                       : framebuffer->pixel(left + x, top + y);
        };
    };
    const auto windowShows = [&](int width, int height) {
        return waitFor(60, [&] {
            return findGameWindow(xdotool, window, geometry) && geometry["WIDTH"] == width &&
                   geometry["HEIGHT"] == height;
        });
    };
    const std::filesystem::path preferences = folder / "data" / "preferences.json";
    {
        Program tilepaint(game(), desktopEnvironment(screen.name()), folder / "tilepaint.err");
        ASSERT_TRUE(tilepaint.started());
        ASSERT_TRUE(windowShows(540, 960)) << tilepaint.errors();
        // In the screen's corner, so the widest shape fits on it whole.
        output(xdotool + "windowmove " + window + " 0 0");
        for (const Shape& shape : shapes) {
            const std::string size =
                std::to_string(shape.width) + " " + std::to_string(shape.height);
            output(xdotool + "windowsize " + window + " " + size);
            ASSERT_TRUE(windowShows(shape.width, shape.height)) << size;
            // Generous: a sanitizer build on a loaded machine draws slowly.
            waitFor(30, [&] {
                return bool(drawnAsRoundWhiteDisc(windowPixels(), shape.rate, shape.height));
            });
            EXPECT_TRUE(drawnAsRoundWhiteDisc(windowPixels(), shape.rate, shape.height)) << size;
        }
        output(xdotool + "windowsize " + window + " 900 600");
        output(xdotool + "windowmove " + window + " 120 140");
        ASSERT_TRUE(waitFor(30, [&] {
            return findGameWindow(xdotool, window, geometry) && geometry["X"] == 120 &&
                   geometry["Y"] == 140;
        }));
        output(xdotool + "key --window " + window + " F11");
        std::this_thread::sleep_for(std::chrono::seconds(1));
        output(xdotool + "key --window " + window + " F11");
        ASSERT_TRUE(windowShows(900, 600));
        EXPECT_TRUE(waitFor(30, [&] {
            return bool(drawnAsRoundWhiteDisc(windowPixels(), shapes[0].rate, 600));
        })) << "after fullscreen and back";
        tilepaint.signal(SIGTERM);
        ASSERT_EQ(tilepaint.wait(30), 0) << tilepaint.errors();
    }
    const nlohmann::json kept = nlohmann::json::parse(std::ifstream(preferences));
    EXPECT_EQ(kept["window"],
              nlohmann::json({{"x", 120}, {"y", 140}, {"width", 900}, {"height", 600}}))
        << kept;

    // The next run opens where the last one closed.
    {
        Program tilepaint(game(), desktopEnvironment(screen.name()), folder / "tilepaint.err");
        ASSERT_TRUE(windowShows(900, 600)) << tilepaint.errors();
        EXPECT_EQ(geometry["X"], 120);
        EXPECT_EQ(geometry["Y"], 140);
        EXPECT_TRUE(waitFor(
            60, [&] { return bool(drawnAsRoundWhiteDisc(windowPixels(), shapes[0].rate, 600)); }));
        tilepaint.signal(SIGTERM);
        ASSERT_EQ(tilepaint.wait(30), 0) << tilepaint.errors();
    }

    // Asked for by the command line, a 1280 x 720 window opens at that size whatever was kept,
    // round by day and dark at night.
    const nlohmann::json wideRate = rateControlOn(folder, 1280, 720);
    ASSERT_TRUE(wideRate.is_array());
    for (const char* theme : {"light", "night"}) {
        Program tilepaint(game({"--screen", "1280x720", "--prefer", std::string("theme=") + theme}),
                          desktopEnvironment(screen.name()), folder / "tilepaint.err");
        ASSERT_TRUE(windowShows(1280, 720)) << tilepaint.errors();
        const bool night = std::string(theme) == "night";
        EXPECT_TRUE(waitFor(60, [&] {
            const std::uint32_t page = windowPixels()(12, 4);
            const bool dark = channel(page, 8) < 40;
            return night ? dark
                         : !dark && bool(drawnAsRoundWhiteDisc(windowPixels(), wideRate, 720));
        })) << theme;
        tilepaint.signal(SIGTERM);
        ASSERT_EQ(tilepaint.wait(30), 0) << tilepaint.errors();
    }

    // A place off every display: centred at the default size, on the screen.
    std::ofstream(preferences)
        << R"({"autoAdvance": true, "theme": "light", )"
           R"("window": {"x": 30000, "y": -20000, "width": 900, "height": 600}})";
    {
        Program tilepaint(game(), desktopEnvironment(screen.name()), folder / "tilepaint.err");
        ASSERT_TRUE(windowShows(540, 960)) << tilepaint.errors();
        EXPECT_EQ(geometry["X"], (2000 - 540) / 2);
        EXPECT_EQ(geometry["Y"], (1200 - 960) / 2);
        tilepaint.signal(SIGTERM);
        ASSERT_EQ(tilepaint.wait(30), 0) << tilepaint.errors();
    }
}

TEST_F(DesktopWindowTest, WithoutADisplayTheProgramSuggestsHeadless) {
    Program tilepaint(game(), {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
                      folder / "tilepaint.err");
    ASSERT_TRUE(tilepaint.started());
    EXPECT_EQ(tilepaint.wait(30), 2);
    EXPECT_NE(tilepaint.errors().find("--headless"), std::string::npos) << tilepaint.errors();
}

TEST_F(DesktopWindowTest, AMissingFontIsNamedBeforeAnyWindowOpens) {
    const auto assets = folder / "assets";
    std::filesystem::create_directories(assets / "Resources");
    std::filesystem::copy(TILEPAINT_ASSETS "/ui", assets / "ui");
    // No display either: the font must be missed first.
    Program tilepaint(game({"--assets", assets.string()}),
                      {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
                      folder / "tilepaint.err");
    ASSERT_TRUE(tilepaint.started());
    EXPECT_EQ(tilepaint.wait(30), 2);
    const std::string errors = tilepaint.errors();
    EXPECT_NE(errors.find((assets / "fonts" / "Comfortaa-Regular.ttf").string()), std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("--headless"), std::string::npos) << errors;
}

}  // namespace
