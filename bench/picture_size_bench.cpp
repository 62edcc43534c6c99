// How the colouring scene grows with its picture: pictures of 128 x 128 and 256 x 256 in which
// every pixel is a tile, in a palette of 20 colours, each held against a 64 x 64 one measured
// in the same iterations. Per size:
// - build: the frame that builds the grid;
// - opening: the same frame drawn offscreen at 1080 x 1920, the first that shows the tiles
//   (with the textures' first upload);
// - rss: the peak resident memory of a process of its own that builds the picture;
// - zoomed frame: one drawn frame zoomed in to a camera size of 10 while a finger is held on
//   the picture, so the hit test runs every frame;
// - whole frame: one drawn frame of the whole picture as it opens, once it has settled;
// - zoom-out switch: the change to the whole picture (its save, decode and sprite).
// Each reports both figures, their ratio, the bound where there is one, and met (0/1).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/create_ui.hpp"
#include "colouring/game_ui.hpp"
#include "colouring_bench_scene.hpp"
#include "platform/core/camera.hpp"
#include "platform/render/frame_renderer.hpp"
#include "saving_picture.hpp"
#include "view/pinch_zoom.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using platform::InputEvents;
using TouchKind = platform::InputEvents::TouchKind;

constexpr int kBaseSide = 64;
constexpr int kColours = 20;
constexpr float kZoomedSize = 10;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A picture of side x side, every pixel a tile, in patches of a plausible palette of 20
// colours: blocks of 3 x 2 pixels, their colour scattered so that neighbours seldom match.
BenchPicture syntheticPicture(int side) {
    auto coloured = std::make_shared<platform::Texture>(side, side);
    auto progress =
        std::make_shared<platform::Texture>(side, side, platform::TextureFormat::RGB24, true);
    for (int x = 0; x < side; ++x) {
        for (int y = 0; y < side; ++y) {
            const int patch = (x / 3) * 7 + (y / 2) * 13;
            coloured->setPixel(x, y, benchPaletteColour(patch % kColours));
            progress->setPixel(x, y, {0.94f, 0.94f, 0.94f, 1});
        }
    }
    return {platform::Sprite::wholeOf(coloured), progress};
}

// The colouring scene of one size one frame before its build, drawn when asked, with picture 0
// of category 1 open so that the zoom-out switch saves, and the kept menu the savers tell of a
// failed save (never started).
struct SizedScene {
    SizedScene(int side, bool drawn) : world("tilepaint-picture-size-bench") {
        world.picture = syntheticPicture(side);
        engine = readyToBuild(world);
        openSavingPicture(*engine);
        if (drawn) {
            engine->setScreenSize(1080, 1920);
            renderer = platform::FrameRenderer::offscreen(*engine, TILEPAINT_ASSETS);
        }
    }
    ~SizedScene() { CreateUI::o = nullptr; }
    SizedScene(const SizedScene&) = delete;
    SizedScene& operator=(const SizedScene&) = delete;

    double timedFrame(const InputEvents& events = {}) {
        const Clock::time_point start = Clock::now();
        engine->runFrame(events, kBenchFrame);
        return secondsSince(start);
    }
    bool built(int side) const {
        return GameUi::o->tiles.size() == static_cast<std::size_t>(side * side) &&
               static_cast<int>(GameUi::o->colors.size()) == kColours;
    }
    PinchZoom& zoom() const {
        return platform::Camera::main()->sceneObject().component<PinchZoom>();
    }

    BenchWorld world;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::FrameRenderer> renderer;
};

// What one measurement of one size gives: seconds (or bytes), and whether the scene came out
// as it should.
struct Figure {
    double value = 0;
    bool right = true;
};
using Measure = std::function<Figure(int side)>;

Figure buildSeconds(int side) {
    SizedScene scene(side, false);
    const double seconds = scene.timedFrame();
    return {seconds, scene.built(side)};
}

Figure openingSeconds(int side) {
    SizedScene scene(side, true);
    const double seconds = scene.timedFrame();
    return {seconds, scene.built(side)};
}

// A child of this program that builds one picture of the side and nothing else, and writes
// its peak resident memory (VmHWM, kB) to the report file: the memory of the process doing it,
// the program's own included as the game's would be.
constexpr const char* kChildSide = "TILEPAINT_BENCH_BUILD_SIDE";
constexpr const char* kChildReport = "TILEPAINT_BENCH_BUILD_REPORT";

Figure peakResidentOfABuild(int side) {
    const std::filesystem::path report = std::filesystem::temp_directory_path() /
                                         ("tilepaint-bench-rss-" + std::to_string(getpid()));
    std::vector<std::string> environment;
    for (char** at = environ; *at != nullptr; ++at) {
        environment.emplace_back(*at);
    }
    environment.push_back(std::string(kChildSide) + "=" + std::to_string(side));
    environment.push_back(std::string(kChildReport) + "=" + report.string());
    std::vector<char*> envp;
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    std::string program = "/proc/self/exe";
    std::string filter = "--benchmark_filter=^BM_PictureSizeRss/side:128/";
    std::array<char*, 3> argv{program.data(), filter.data(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child) {
        return {0, false};
    }
    double kilobytes = 0;
    std::ifstream(report) >> kilobytes;
    std::filesystem::remove(report);
    const bool right = WIFEXITED(status) && WEXITSTATUS(status) == 0 && kilobytes > 0;
    return {kilobytes * 1024, right};
}

// In the child: the one build (a failed one said by the exit code), then the peak reported.
void buildInChild(benchmark::State& state, int side) {
    for (auto _ : state) {
        SizedScene scene(side, false);
        scene.engine->runFrame({}, kBenchFrame);
        if (!scene.built(side)) {
            std::_Exit(3);
        }
    }
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            std::ofstream(std::getenv(kChildReport)) << line.substr(6);
        }
    }
}

// A finger held on the middle of the screen, zoomed in: a frame while it is held.
Figure zoomedFrameSeconds(int side) {
    constexpr int kFrames = 30;
    constexpr int kSettlingFrames = 60;
    SizedScene scene(side, true);
    scene.engine->runFrame({}, kBenchFrame);
    scene.zoom().zoomTo(kZoomedSize);
    scene.engine->runFrame({}, kBenchFrame);
    InputEvents down;
    down.touches.push_back({TouchKind::Down, 1, {540, 960}});
    scene.engine->runFrame(down, kBenchFrame);
    // The tile the finger coloured has pulsed and settled: the frames timed are alike.
    for (int i = 0; i < kSettlingFrames; ++i) {
        scene.engine->runFrame({}, kBenchFrame);
    }
    double seconds = 0;
    for (int i = 0; i < kFrames; ++i) {
        seconds += scene.timedFrame();
    }
    const bool held = scene.engine->input().touchCount() == 1 && scene.zoom().showsNumbers();
    return {seconds / kFrames, scene.built(side) && held};
}

// The picture as it opens, whole on the 1080 x 1920 screen: a frame once the opening's
// animations have settled.
Figure wholeFrameSeconds(int side) {
    constexpr int kFrames = 30;
    constexpr int kSettlingFrames = 60;
    SizedScene scene(side, true);
    for (int i = 0; i < kSettlingFrames; ++i) {
        scene.engine->runFrame({}, kBenchFrame);
    }
    double seconds = 0;
    for (int i = 0; i < kFrames; ++i) {
        seconds += scene.timedFrame();
    }
    return {seconds / kFrames, scene.built(side) && !scene.zoom().showsNumbers()};
}

Figure zoomOutSwitchSeconds(int side) {
    SizedScene scene(side, false);
    scene.engine->runFrame({}, kBenchFrame);
    PinchZoom& zoom = scene.zoom();
    zoom.zoomTo(60);  // the first switch into the tile view
    const Clock::time_point start = Clock::now();
    zoom.zoomTo(71);
    const double seconds = secondsSince(start);
    return {seconds, scene.built(side) && !zoom.showsNumbers()};
}

// Bounds on the ratio to the 64 x 64 figure, by measurement and side; none where none is set.
const std::map<std::pair<std::string, int>, double>& bounds() {
    static const std::map<std::pair<std::string, int>, double> all{
        {{"build", 128}, 4.5},
        {{"opening", 128}, 4.5},
        {{"rss", 128}, 1.5},
        {{"zoomed_frame", 256}, 1.3},
        {{"zoom_out_switch", 256}, 16},
        {{"rss", 256}, 3},
        // A photo's picture is offered at 96 and 128 tiles a side while these hold.
        {{"opening", 96}, 4},
        {{"rss", 96}, 4},
        {{"whole_frame", 96}, 4},
        {{"whole_frame", 128}, 4},
    };
    return all;
}

// The measurement at the benchmark's side and at 64 x 64, alternately in every iteration.
void holdAgainstBase(benchmark::State& state, const char* name, const Measure& measure,
                     double unit) {
    const int side = static_cast<int>(state.range(0));
    double sized = 0;
    double base = 0;
    bool right = true;
    for (auto _ : state) {
        const Figure small = measure(kBaseSide);
        const Figure large = measure(side);
        base += small.value;
        sized += large.value;
        right = right && small.right && large.right;
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double ratio = sized / base;
    state.counters["base64"] = base * unit / iterations;
    state.counters["sized"] = sized * unit / iterations;
    state.counters["ratio"] = ratio;
    state.counters["as_expected"] = right ? 1 : 0;
    const auto bound = bounds().find({name, side});
    if (bound != bounds().end()) {
        state.counters["bound"] = bound->second;
        state.counters["met"] = right && ratio <= bound->second ? 1 : 0;
    }
}

// Milliseconds, and megabytes for the memory.
constexpr double kMs = 1000;
constexpr double kMB = 1.0 / (1024 * 1024);

void BM_PictureSizeBuild(benchmark::State& state) {
    holdAgainstBase(state, "build", buildSeconds, kMs);
}
void BM_PictureSizeOpening(benchmark::State& state) {
    holdAgainstBase(state, "opening", openingSeconds, kMs);
}
void BM_PictureSizeRss(benchmark::State& state) {
    if (const char* side = std::getenv(kChildSide)) {
        buildInChild(state, std::atoi(side));
        return;
    }
    holdAgainstBase(state, "rss", peakResidentOfABuild, kMB);
}
void BM_PictureSizeZoomedFrame(benchmark::State& state) {
    holdAgainstBase(state, "zoomed_frame", zoomedFrameSeconds, kMs);
}
void BM_PictureSizeWholeFrame(benchmark::State& state) {
    holdAgainstBase(state, "whole_frame", wholeFrameSeconds, kMs);
}
void BM_PictureSizeZoomOutSwitch(benchmark::State& state) {
    holdAgainstBase(state, "zoom_out_switch", zoomOutSwitchSeconds, kMs);
}

BENCHMARK(BM_PictureSizeBuild)->ArgName("side")->Arg(128)->Arg(256)->Iterations(3);
BENCHMARK(BM_PictureSizeOpening)->ArgName("side")->Arg(96)->Arg(128)->Arg(256)->Iterations(3);
BENCHMARK(BM_PictureSizeRss)->ArgName("side")->Arg(96)->Arg(128)->Arg(256)->Iterations(1);
BENCHMARK(BM_PictureSizeWholeFrame)->ArgName("side")->Arg(96)->Arg(128)->Iterations(2);
BENCHMARK(BM_PictureSizeZoomedFrame)->ArgName("side")->Arg(128)->Arg(256)->Iterations(2);
BENCHMARK(BM_PictureSizeZoomOutSwitch)->ArgName("side")->Arg(128)->Arg(256)->Iterations(3);

}  // namespace
