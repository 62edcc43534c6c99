#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/image/png_codec.hpp"

// A screen's colour at (x, y) as 0xRRGGBB, x from the left and y from the top.
using PixelAt = std::function<std::uint32_t(int x, int y)>;

// The distances from (centreX, centreY) to the edge of the disc around it in 16 directions,
// each found walking in from `reach` pixels out to the first pixel `inside` takes for the
// disc's own, so a glyph drawn on the disc is never met. For a round disc they agree to within
// a pixel; a disc scaled unevenly has two that differ by the stretch.
std::vector<double> discEdgeDistances(const PixelAt& pixel, double centreX, double centreY,
                                      double reach,
                                      const std::function<bool(std::uint32_t)>& inside);

// The pixels of a PNG file (a screenshot), read with the game's own decoder.
platform::PixelBuffer readPng(const std::filesystem::path& file);
PixelAt pixelsOf(const platform::PixelBuffer& pixels);

// Whether a white disc fills the square `rect` ([x, y, width, height] in screen pixels from the
// lower-left corner, as a snapshot's buttons give it) on a screen `screenHeight` pixels high:
// every edge within 1.5 pixels of half the width, none further than a quarter of it beyond,
// where the next control may begin.
::testing::AssertionResult drawnAsRoundWhiteDisc(const PixelAt& pixel, const nlohmann::json& rect,
                                                 int screenHeight);
