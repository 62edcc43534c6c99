#pragma once

#include <memory>

#include "bench_services.hpp"
#include "platform/core/engine.hpp"
#include "platform/image/sprite.hpp"
#include "platform/image/texture.hpp"

// The colouring scene on a 64 x 64 picture in which every pixel is a tile (4,096 tiles), with a
// palette of 30 colours and a colour bar grown to 30 buttons.
inline constexpr int kBenchSide = 64;
inline constexpr int kBenchColours = 30;
inline constexpr double kBenchFrame = 1.0 / 60;

// Thirty colours that pairwise differ by more than the palette's match limit.
platform::Color benchPaletteColour(int i);

struct BenchPicture {
    platform::SpritePtr coloured;
    std::shared_ptr<platform::Texture> progress;
};

struct BenchWorld : BenchServices {
    explicit BenchWorld(const std::string& name);
    BenchPicture picture;
};

// An engine one frame before the build: the picture handed over, the scene loaded and started.
std::unique_ptr<platform::Engine> readyToBuild(BenchWorld& world);

// True when the last build made every tile and the whole palette.
bool builtAsExpected();
