// One frame of a synthetic picture of 64 x 64 tiles (plain squares, each border one opaque
// square, not the game's outline texture), drawn headless with SDL's software renderer at
// 1080 x 1920: 4,096 tiles, 4,096 border tiles behind them and 4,096 number labels, all in view;
// the same zoomed in; and the same at 540 x 960 under a full-screen overlay.
//
// Each is held against what moving the frame's bytes costs: a memcpy of one 1080 x 1920 x 4
// frame, timed in the same iterations, and beside it one plain write of every byte of such a
// frame. The overlay's bound is one blended full-screen fill.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_services.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "platform/services/services.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/layout_rect.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_pointer.hpp"

namespace {

constexpr int kSide = 64;
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
// A whole picture's frame may cost this many frame copies, and at most this many milliseconds.
constexpr double kFrameToCopyBound = 8;
constexpr double kFrameMsBound = 2;
// Zoomed in to a camera size of 10, only what the camera sees is drawn.
constexpr float kZoomedCameraSize = 10;
constexpr double kZoomedMsBound = 0.5;
// What a full-screen overlay may add to a frame.
constexpr double kOverlayMsBound = 0.5;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::shared_ptr<platform::Sprite> squareSprite(float pixelsPerUnit) {
    auto texture = std::make_shared<platform::Texture>(8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            texture->setPixel(x, y, platform::Color::white());
        }
    }
    return platform::Sprite::create(texture, {0, 0, 8, 8}, {0.5f, 0.5f}, pixelsPerUnit);
}

void buildPicture(platform::Engine& engine) {
    auto camera = engine.createObject("Main Camera");
    camera->setTag("MainCamera");
    camera->setPosition({kSide / 2.0f - 0.5f, kSide / 2.0f - 0.5f, -10});
    // The grid's width fills the screen's width.
    camera->addComponent<platform::Camera>().orthographicSize = kSide * 1920.0f / 1080 / 2;

    const auto tileSprite = squareSprite(8.8f);
    const auto borderSprite = squareSprite(8);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const platform::Vec3 at{static_cast<float>(x), static_cast<float>(y), 0};
            auto border = engine.createObject("Border");
            border->setPosition({at.x, at.y, 0.1f});
            auto& frame = border->addComponent<platform::SpriteRenderer>();
            frame.sprite = borderSprite;
            frame.color = {0.6f, 0.6f, 0.6f, 1};

            auto tile = engine.createObject("Tile");
            tile->setPosition(at);
            auto& face = tile->addComponent<platform::SpriteRenderer>();
            face.sprite = tileSprite;
            face.color = {0.9f, 0.9f, 0.9f, 1};

            auto number = engine.createObject("Number", tile);
            number->setLocalPosition({0, 0, -0.1f});
            auto& label = number->addComponent<platform::TextLabel3D>();
            label.text = std::to_string((x * 7 + y * 3) % 24 + 1);
            label.characterSize = 0.5f;
        }
    }
}

// At the size of a large phone screen, with the renderer drawing and the picture built.
struct RenderBench : BenchEngine {
    explicit RenderBench(int width = kWidth, int height = kHeight)
        : BenchEngine("tilepaint-render-bench") {
        engine.setScreenSize(width, height);
        renderer = platform::FrameRenderer::offscreen(engine, TILEPAINT_ASSETS);
        platform::installUiPointer(engine);
        buildPicture(engine);
        frame();  // the first frame uploads textures and glyphs
    }
    void frame() { engine.runFrame({}, 1.0 / 60); }
    std::unique_ptr<platform::FrameRenderer> renderer;
};

// Frames timed against frame copies in the same iterations; the counters say both, their ratio,
// the bounds, and whether the frame is within them (met = 1).
void timeFrames(benchmark::State& state, RenderBench& bench, double msBound) {
    std::vector<std::uint8_t> from(static_cast<std::size_t>(kWidth) * kHeight * 4, 1);
    std::vector<std::uint8_t> to(from.size());
    std::vector<std::uint8_t> written(from.size());
    double frameSeconds = 0;
    double copySeconds = 0;
    double writeSeconds = 0;
    std::uint8_t shade = 0;
    for (auto _ : state) {
        const Clock::time_point frameStart = Clock::now();
        bench.frame();
        const double frame = secondsSince(frameStart);
        const Clock::time_point copyStart = Clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        copySeconds += secondsSince(copyStart);
        // The least a frame that sets every pixel costs: writing each of them once, to memory
        // the frame and the copy have pushed out of the cache since the last iteration.
        const Clock::time_point writeStart = Clock::now();
        std::fill(written.begin(), written.end(), ++shade);
        benchmark::DoNotOptimize(written.data());
        writeSeconds += secondsSince(writeStart);
        frameSeconds += frame;
        state.SetIterationTime(frame);
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double frameMs = frameSeconds * 1000 / iterations;
    const double ratio = frameSeconds / copySeconds;
    state.counters["frameCopy_ms"] = copySeconds * 1000 / iterations;
    state.counters["frameWrite_ms"] = writeSeconds * 1000 / iterations;
    state.counters["ratio"] = ratio;
    state.counters["bound_ms"] = msBound;
    state.counters["draw calls"] = static_cast<double>(bench.renderer->drawCalls());
    bool met = frameMs <= msBound;
    if (msBound == kFrameMsBound) {
        state.counters["bound_ratio"] = kFrameToCopyBound;
        met = met && ratio <= kFrameToCopyBound;
    }
    state.counters["met"] = met ? 1 : 0;
}

void BM_DrawSyntheticPictureFrame(benchmark::State& state) {
    RenderBench bench;
    timeFrames(state, bench, kFrameMsBound);
}
BENCHMARK(BM_DrawSyntheticPictureFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DrawZoomedInSyntheticPictureFrame(benchmark::State& state) {
    RenderBench bench;
    bench.engine.findByPath("Main Camera")->component<platform::Camera>().orthographicSize =
        kZoomedCameraSize;
    bench.frame();
    timeFrames(state, bench, kZoomedMsBound);
}
BENCHMARK(BM_DrawZoomedInSyntheticPictureFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// A half-dark card over the whole screen, as the instruction overlay lays one over the
// picture on the reference canvas's 540 x 960: the frame with it less the frame without it,
// against one blended full-screen fill by SDL.
constexpr int kOverlayWidth = 540;
constexpr int kOverlayHeight = 960;

void BM_FullScreenOverlay(benchmark::State& state) {
    RenderBench bench(kOverlayWidth, kOverlayHeight);
    auto canvas = bench.engine.createObject("Overlay");
    canvas->addComponent<platform::Canvas>();
    auto card = bench.engine.createObject("Card", canvas);
    auto& rect = card->addComponent<platform::LayoutRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.size = {0, 0};
    card->addComponent<platform::UiImage>().color = {0, 0, 0, 0.5f};
    bench.frame();
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, kOverlayWidth, kOverlayHeight, 32,
                                                         SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* filler = SDL_CreateSoftwareRenderer(screen);
    SDL_SetRenderDrawBlendMode(filler, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(filler, 0, 0, 0, 128);
    double withSeconds = 0;
    double withoutSeconds = 0;
    double fillSeconds = 0;
    for (auto _ : state) {
        canvas->setActive(true);
        const Clock::time_point withStart = Clock::now();
        bench.frame();
        const double with = secondsSince(withStart);
        canvas->setActive(false);
        const Clock::time_point withoutStart = Clock::now();
        bench.frame();
        withoutSeconds += secondsSince(withoutStart);
        const Clock::time_point fillStart = Clock::now();
        SDL_RenderFillRect(filler, nullptr);
        SDL_RenderFlush(filler);
        fillSeconds += secondsSince(fillStart);
        withSeconds += with;
        state.SetIterationTime(with);
    }
    SDL_DestroyRenderer(filler);
    SDL_FreeSurface(screen);
    const auto iterations = static_cast<double>(state.iterations());
    const double addedMs = (withSeconds - withoutSeconds) * 1000 / iterations;
    state.counters["overlay_ms"] = addedMs;
    state.counters["blendedFill_ms"] = fillSeconds * 1000 / iterations;
    state.counters["ratio"] = (withSeconds - withoutSeconds) / fillSeconds;
    state.counters["bound_ms"] = kOverlayMsBound;
    state.counters["met"] = addedMs <= kOverlayMsBound ? 1 : 0;
}
BENCHMARK(BM_FullScreenOverlay)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same frame with no renderer: what the engine's own frame costs for these objects. Every
// one of them is pure data, so the frame should cost what an empty scene's does; both are timed
// in the same iterations, a batch of frames each, so the clock's own cost stays out of it; the
// time shown is the picture's batch.
constexpr int kFramesABatch = 256;
constexpr double kPictureToEmptyFrameBound = 2;

double batchOfFrames(platform::Engine& engine) {
    const platform::InputEvents none;
    const Clock::time_point start = Clock::now();
    for (int frame = 0; frame < kFramesABatch; ++frame) {
        benchmark::DoNotOptimize(engine.runFrame(none, 1.0 / 60));
    }
    benchmark::ClobberMemory();
    return secondsSince(start);
}

void BM_SyntheticPictureFrameNoRenderer(benchmark::State& state) {
    BenchEngine picture("tilepaint-render-bench");
    picture.engine.setScreenSize(kWidth, kHeight);
    buildPicture(picture.engine);
    BenchEngine empty("tilepaint-render-bench-empty");
    empty.engine.setScreenSize(kWidth, kHeight);
    batchOfFrames(picture.engine);
    batchOfFrames(empty.engine);
    double pictureSeconds = 0;
    double emptySeconds = 0;
    for (auto _ : state) {
        const double frame = batchOfFrames(picture.engine);
        emptySeconds += batchOfFrames(empty.engine);
        pictureSeconds += frame;
        state.SetIterationTime(frame);
    }
    const auto iterations = static_cast<double>(state.iterations());
    const double ratio = pictureSeconds / emptySeconds;
    const double frames = iterations * kFramesABatch;
    state.counters["pictureFrame_us"] = pictureSeconds * 1e6 / frames;
    state.counters["emptySceneFrame_us"] = emptySeconds * 1e6 / frames;
    state.counters["ratio"] = ratio;
    state.counters["bound_ratio"] = kPictureToEmptyFrameBound;
    state.counters["met"] = ratio <= kPictureToEmptyFrameBound ? 1 : 0;
}
BENCHMARK(BM_SyntheticPictureFrameNoRenderer)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
