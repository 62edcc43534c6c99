/*
 * Measures whether a control was drawn as a round white disc. readPng() and pixelsOf() turn a
 * screenshot into a colour lookup, discEdgeDistances() walks inward over such a lookup, and
 * drawnAsRoundWhiteDisc() compares the distances found with the expected radius.
 */
#include "support/disc_edges.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

std::vector<double> discEdgeDistances(const PixelAt& pixel, double centreX, double centreY,
                                      double reach,
                                      const std::function<bool(std::uint32_t)>& inside) {
    constexpr int kDirections = 16;
    constexpr double kStep = 0.25;
    std::vector<double> distances;
    for (int direction = 0; direction < kDirections; ++direction) {
        // The directions are 22.5 degrees apart. Direction 4 is 90 degrees and points up the
        // screen, because the sine is subtracted from a y that grows downwards.
        const double angle = 2 * std::numbers::pi * direction / kDirections;
        double distance = reach;
        // If nothing on the way counts as inside, the walk ends at the centre and a distance of
        // about 0 is recorded.
        while (distance > 0 &&
               !inside(pixel(static_cast<int>(std::floor(centreX + distance * std::cos(angle))),
                             static_cast<int>(std::floor(centreY - distance * std::sin(angle)))))) {
            distance -= kStep;
        }
        distances.push_back(distance);
    }
    return distances;
}

platform::PixelBuffer readPng(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return platform::decodePng(bytes, 3);
}

PixelAt pixelsOf(const platform::PixelBuffer& pixels) {
    // The buffer is captured by reference, so it must outlive the returned function. Coordinates
    // off the image read as black.
    return [&pixels](int x, int y) -> std::uint32_t {
        if (x < 0 || y < 0 || x >= pixels.width || y >= pixels.height) {
            return 0;
        }
        // Three bytes per pixel: in an image 10 wide, (2, 1) starts at byte (1 * 10 + 2) * 3 = 36.
        const std::size_t at = (static_cast<std::size_t>(y) * pixels.width + x) * 3;
        return static_cast<std::uint32_t>(pixels.bytes[at]) << 16 |
               static_cast<std::uint32_t>(pixels.bytes[at + 1]) << 8 | pixels.bytes[at + 2];
    };
}

::testing::AssertionResult drawnAsRoundWhiteDisc(const PixelAt& pixel, const nlohmann::json& rect,
                                                 int screenHeight) {
    const double width = rect.at(2);
    const double height = rect.at(3);
    if (std::abs(width - height) > 1) {
        return ::testing::AssertionFailure() << "laid out " << width << " x " << height;
    }
    const auto white = [](std::uint32_t colour) {
        return (colour >> 16 & 0xFF) >= 252 && (colour >> 8 & 0xFF) >= 252 &&
               (colour & 0xFF) >= 252;
    };
    const double centreX = static_cast<double>(rect.at(0)) + width / 2;
    // The rect counts y from the bottom, the pixels from the top. On a screen 100 high, a rect
    // with y 10 and height 20 has its centre at 100 - 20 = 80.
    const double centreY = screenHeight - (static_cast<double>(rect.at(1)) + height / 2);
    // 0.625 of the width is the radius plus a quarter of it: for a disc 40 wide the walk starts 25
    // pixels out, 5 beyond the edge.
    const std::vector<double> edges =
        discEdgeDistances(pixel, centreX, centreY, width * 0.625, white);
    const auto [nearest, furthest] = std::minmax_element(edges.begin(), edges.end());
    // Checking the two extremes covers every direction. For a width of 40, all edges must lie
    // between 18.5 and 21.5.
    if (std::abs(*nearest - width / 2) > 1.5 || std::abs(*furthest - width / 2) > 1.5) {
        return ::testing::AssertionFailure()
               << "edges from " << *nearest << " to " << *furthest
               << " pixels from the centre of a disc " << width << " wide";
    }
    return ::testing::AssertionSuccess();
}
