// One frame of a picture of 64 x 64 tiles, drawn headless with SDL's software renderer at
// 1080 x 1920: 4,096 tiles, 4,096 border tiles behind them and 4,096 number labels, all in view.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_services.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "platform/services/services.hpp"

namespace {

constexpr int kSide = 64;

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

// At the size of a large phone screen.
struct RenderBench : BenchEngine {
    RenderBench() : BenchEngine("tilepaint-render-bench") { engine.setScreenSize(1080, 1920); }
};

void BM_DrawPictureFrame(benchmark::State& state) {
    RenderBench bench;
    platform::Engine& engine = bench.engine;
    auto renderer = platform::FrameRenderer::offscreen(engine, TILEPAINT_ASSETS);
    buildPicture(engine);
    const platform::InputEvents none;
    engine.runFrame(none, 1.0 / 60);  // the first frame uploads textures and glyphs
    for (auto _ : state) {
        engine.runFrame(none, 1.0 / 60);
    }
    state.counters["draw calls"] = static_cast<double>(renderer->drawCalls());
}
BENCHMARK(BM_DrawPictureFrame)->Unit(benchmark::kMillisecond);

// The same frame without drawing: what the engine's own frame costs for these objects.
void BM_PictureFrameWithoutDrawing(benchmark::State& state) {
    RenderBench bench;
    buildPicture(bench.engine);
    const platform::InputEvents none;
    for (auto _ : state) {
        bench.engine.runFrame(none, 1.0 / 60);
    }
}
BENCHMARK(BM_PictureFrameWithoutDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
