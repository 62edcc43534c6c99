// The colouring scene's own frame, as the game draws it: a 64 x 64 picture in which every pixel
// is a tile, drawn offscreen at 1080 x 1920 with every tile in view (4,096 tiles, their outline
// borders and numbers), the white fade over them half way in to the detail switch, and the
// scene's UI on top. Held against the floor timed in the same iterations: one frame's pixels
// written once with streaming stores, which no frame that sets every pixel can beat.
//
// Beside it, the fade's blend of a whole frame against a plain pass that halves every pixel of
// the same frame, each timed in the same iterations.
#include <benchmark/benchmark.h>

#include <emmintrin.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "colouring/game_ui.hpp"
#include "colouring_bench_scene.hpp"
#include "platform/core/camera.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/internal/surface_fill.hpp"
#include "view/pinch_zoom.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// The frame may cost this many floors.
constexpr double kFrameToFloorBound = 4;
// The fade's blend may cost this many halving passes.
constexpr double kFadeToHalvingBound = 2;
// Half way between the numbers' fade-in and the detail switch, the whole picture's width in
// view on a portrait screen (64 tiles of 1080 / 64 pixels).
constexpr float kFadedCameraSize = 57;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Four pixels, aligned for a streaming store.
struct alignas(16) FourPixels {
    std::uint32_t pixels[4];
};

// One frame's bytes.
std::vector<FourPixels> frameBuffer() {
    return std::vector<FourPixels>(static_cast<std::size_t>(kWidth) * kHeight / 4);
}

// Every byte of the frame written once, past the cache.
void streamFrame(std::vector<FourPixels>& frame, std::uint8_t shade) {
    const __m128i value = _mm_set1_epi8(static_cast<char>(shade));
    for (FourPixels& at : frame) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(at.pixels), value);
    }
    _mm_sfence();
    benchmark::DoNotOptimize(frame.data());
}

// The scene built, drawn offscreen and zoomed out to the faded size over the whole picture.
struct FadedScene {
    FadedScene() : world("tilepaint-colouring-frame-bench") {
        engine = readyToBuild(world);
        engine->setScreenSize(kWidth, kHeight);
        renderer = platform::FrameRenderer::offscreen(*engine, TILEPAINT_ASSETS);
        frame();  // the build
        platform::SceneObject& camera = platform::Camera::main()->sceneObject();
        camera.setPosition({(kBenchSide - 1) / 2.0f, (kBenchSide - 1) / 2.0f, camera.position().z});
        camera.component<PinchZoom>().zoomTo(kFadedCameraSize);
        frame();  // the fade follows the size, and the first draw uploads what it needs
        frame();
    }
    void frame() { engine->runFrame({}, kBenchFrame); }
    // The whole picture's tiles drawn, under a fade that shows: a border and a number for
    // every tile (the tiles' own fills join along their rows).
    bool asExpected() const {
        const float fade = GameUi::o->FadingAnimation->color.a;
        return builtAsExpected() && fade > 0 && fade < 1 &&
               renderer->drawCalls() > 2 * kBenchSide * kBenchSide;
    }

    BenchWorld world;
    std::unique_ptr<platform::Engine> engine;
    std::unique_ptr<platform::FrameRenderer> renderer;
};

void BM_DrawColouringSceneFrame(benchmark::State& state) {
    FadedScene scene;
    std::vector<FourPixels> floor = frameBuffer();
    double frameSeconds = 0;
    double floorSeconds = 0;
    std::uint8_t shade = 0;
    for (auto _ : state) {
        const Clock::time_point frameStart = Clock::now();
        scene.frame();
        const double frame = secondsSince(frameStart);
        const Clock::time_point floorStart = Clock::now();
        streamFrame(floor, ++shade);
        floorSeconds += secondsSince(floorStart);
        frameSeconds += frame;
        state.SetIterationTime(frame);
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double ratio = frameSeconds / floorSeconds;
    const bool right = scene.asExpected();
    state.counters["floor_ms"] = floorSeconds * 1000 / iterations;
    state.counters["ratio"] = ratio;
    state.counters["bound"] = kFrameToFloorBound;
    state.counters["draw calls"] = static_cast<double>(scene.renderer->drawCalls());
    state.counters["as_expected"] = right ? 1 : 0;
    state.counters["met"] = right && ratio <= kFrameToFloorBound ? 1 : 0;
}
BENCHMARK(BM_DrawColouringSceneFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// A whole frame's surface, ARGB as the offscreen renderer's.
struct FrameSurface {
    FrameSurface()
        : surface(
              SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)) {}
    ~FrameSurface() { SDL_FreeSurface(surface); }
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;
    std::uint32_t* pixels() const { return static_cast<std::uint32_t*>(surface->pixels); }
    SDL_Surface* surface;
};

// Every pixel's channels halved: one read and one write of each, the least a blend does.
void halve(std::uint32_t* pixels, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i] = pixels[i] >> 1 & 0x7F7F7F7F;
    }
    benchmark::DoNotOptimize(pixels);
}

void BM_FadeBlendOverFrame(benchmark::State& state) {
    FrameSurface faded;
    FrameSurface halved;
    const std::size_t count = static_cast<std::size_t>(kWidth) * kHeight;
    std::fill_n(faded.pixels(), count, 0xFF808080u);
    std::fill_n(halved.pixels(), count, 0xFF808080u);
    const platform::SurfaceTarget into{faded.surface, {0, 0, kWidth, kHeight}, {0, 0}};
    const SDL_Rect whole{0, 0, kWidth, kHeight};
    // The fade as it shows near the detail switch.
    const SDL_Color fade{255, 255, 255, 36};
    double blendSeconds = 0;
    double halvingSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point blendStart = Clock::now();
        platform::fillPlaced(into, whole, fade, true);
        benchmark::DoNotOptimize(faded.pixels());
        const double blend = secondsSince(blendStart);
        const Clock::time_point halvingStart = Clock::now();
        halve(halved.pixels(), count);
        halvingSeconds += secondsSince(halvingStart);
        blendSeconds += blend;
        state.SetIterationTime(blend);
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double ratio = blendSeconds / halvingSeconds;
    state.counters["halving_ms"] = halvingSeconds * 1000 / iterations;
    state.counters["ratio"] = ratio;
    state.counters["bound"] = kFadeToHalvingBound;
    state.counters["met"] = ratio <= kFadeToHalvingBound ? 1 : 0;
}
BENCHMARK(BM_FadeBlendOverFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
