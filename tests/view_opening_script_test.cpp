#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/png_codec.hpp"
#include "support/child_process.hpp"
#include "support/pixel_boxes.hpp"
#include "support/temp_folder.hpp"

namespace {

platform::PixelBuffer screenshotPixels(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return platform::decodePng(bytes, 3);
}

// The tiles' border grey: neither the paper, nor the numbers' black, nor a colour.
bool isBorderGrey(const std::uint8_t* p) {
    const int low = std::min({p[0], p[1], p[2]});
    const int high = std::max({p[0], p[1], p[2]});
    return high - low < 10 && low >= 120 && high <= 200;
}

// The border lines that cross all of `region`: runs of columns (or rows) every pixel of which in
// the region is border grey, as no number reaches across a border and no tile leaves a gap in
// its neighbour's border.
struct BorderLine {
    int first;
    int last;
    float middle() const { return static_cast<float>(first + last) / 2; }
};
std::vector<BorderLine> borderLines(const platform::PixelBuffer& frame, const PixelBox& region,
                                    bool columns) {
    std::vector<BorderLine> lines;
    const int from = columns ? region.left : region.top;
    const int to = columns ? region.right : region.bottom;
    for (int at = from; at <= to; ++at) {
        const PixelBox across = columns ? PixelBox{at, region.top, at, region.bottom}
                                        : PixelBox{region.left, at, region.right, at};
        const PixelBox notGrey =
            boxOf(frame, across, [](const std::uint8_t* p) { return !isBorderGrey(p); });
        if (!notGrey.empty()) {
            continue;
        }
        if (!lines.empty() && lines.back().last == at - 1) {
            lines.back().last = at;
        } else {
            lines.push_back({at, at});
        }
    }
    // A line cut by the region's edge has no middle to measure.
    std::erase_if(lines, [from, to](const BorderLine& line) {
        return line.first == from || line.last == to;
    });
    return lines;
}

// What the middle of the screen shows, measured from its pixels alone.
struct TileGrid {
    std::vector<BorderLine> columns;
    std::vector<BorderLine> rows;
    float pitch = 0;  // pixels from one border line to the next, the same both ways
};

// Measures the tiles in the middle of the frame (away from the control panel and the colour
// bar) and checks every one: all the same size, and its number's ink within a pixel of its
// middle both ways and at least 0.4 of it high.
TileGrid checkTilesAndNumbers(const platform::PixelBuffer& frame) {
    const PixelBox middle{frame.width / 4, frame.height * 3 / 10, frame.width * 3 / 4,
                          frame.height * 7 / 10};
    TileGrid grid{borderLines(frame, middle, true), borderLines(frame, middle, false)};
    EXPECT_GE(grid.columns.size(), 3u);
    EXPECT_GE(grid.rows.size(), 3u);
    if (grid.columns.size() < 3 || grid.rows.size() < 3) {
        return grid;
    }
    grid.pitch = (grid.columns.back().middle() - grid.columns.front().middle()) /
                 static_cast<float>(grid.columns.size() - 1);
    for (const auto* lines : {&grid.columns, &grid.rows}) {
        for (std::size_t i = 1; i < lines->size(); ++i) {
            EXPECT_NEAR((*lines)[i].middle() - (*lines)[i - 1].middle(), grid.pitch, 1)
                << "line " << i;
        }
    }
    int numbers = 0;
    for (std::size_t column = 1; column < grid.columns.size(); ++column) {
        for (std::size_t row = 1; row < grid.rows.size(); ++row) {
            const PixelBox inside{grid.columns[column - 1].last + 1, grid.rows[row - 1].last + 1,
                                  grid.columns[column].first - 1, grid.rows[row].first - 1};
            const PixelBox ink = boxOf(frame, inside, isNumberInk);
            SCOPED_TRACE(testing::Message() << "the tile at pixel " << inside.left << ", "
                                            << inside.top << " of " << inside.width());
            EXPECT_FALSE(ink.empty()) << "every tile of a fresh picture has its number";
            if (ink.empty()) {
                continue;
            }
            const float middleX =
                (grid.columns[column - 1].middle() + grid.columns[column].middle()) / 2;
            const float middleY = (grid.rows[row - 1].middle() + grid.rows[row].middle()) / 2;
            EXPECT_LE(std::fabs(ink.middleX() - middleX), 1);
            EXPECT_LE(std::fabs(ink.middleY() - middleY), 1);
            EXPECT_GE(static_cast<float>(ink.height()), 0.4f * grid.pitch);
            ++numbers;
        }
    }
    EXPECT_GE(numbers, 4);
    return grid;
}

// The real program opens the first picture (64 x 64 tiles) on a fresh data folder on three
// phone screens, one of them a fractional scale of the reference canvas: from the first frame
// exactly 20 tiles stand across the screen, the picture's middle in the screen's, every number
// in the middle of its tile.
TEST(OpeningViewScriptTest, TwentyTilesAcrossWithTheirNumbersInTheirMiddle) {
    const TempFolder folder("tilepaint-opening-view");
    for (const auto& [width, height] : {std::pair{540, 960}, {720, 1280}, {1080, 1920}}) {
        const std::string screen = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(screen);
        const std::filesystem::path shot = folder.path() / ("opening-" + screen + ".png");
        std::string errors;
        ASSERT_EQ(runToEnd({"--headless", "--screen", screen, "--data-dir",
                            (folder.path() / screen).string(), "--open", "1/0", "--script", "-"},
                           "seconds 1\nclick Canvas/Instruction/Card/Ok\nframes 2\nscreenshot " +
                               shot.string() + "\n",
                           &errors),
                  0)
            << errors;
        const platform::PixelBuffer frame = screenshotPixels(shot);
        ASSERT_EQ(frame.width, width);
        const TileGrid grid = checkTilesAndNumbers(frame);
        EXPECT_NEAR(grid.pitch, static_cast<float>(width) / 20, 0.5f) << "20 tiles across";
        // 64 tiles: the picture's middle is the border between tiles 31 and 32.
        const auto nearest = std::min_element(
            grid.columns.begin(), grid.columns.end(), [width](const auto& a, const auto& b) {
                return std::fabs(a.middle() - width / 2.0f) < std::fabs(b.middle() - width / 2.0f);
            });
        ASSERT_NE(nearest, grid.columns.end());
        EXPECT_NEAR(nearest->middle(), width / 2.0f - 0.5f, 1) << "the picture's middle";
    }
}

// Zoomed with two fingers to any size that still shows the numbers, the numbers stay in the
// middle of their tiles and at least 0.4 of them high.
TEST(OpeningViewScriptTest, NumbersStayCentredAndLargeAtEveryZoomThatShowsThem) {
    const TempFolder folder("tilepaint-zoomed-numbers");
    for (const float size : {8.0f, 30.0f, 60.0f}) {
        SCOPED_TRACE(size);
        const std::filesystem::path shot =
            folder.path() / ("zoomed-" + std::to_string(size) + ".png");
        // From the start size, 10 * 1920 / 1080, the fingers' distance changes twice as much.
        const float start = 10 * 1920.0f / 1080;
        const float to = 400 - 2 * (size - start);
        auto fingers = [](const char* what, float gap) {
            return std::string("touch ") + what + " 1 " + std::to_string(540 - gap / 2) +
                   " 960\ntouch " + what + " 2 " + std::to_string(540 + gap / 2) + " 960\n";
        };
        std::string errors;
        ASSERT_EQ(runToEnd({"--headless", "--screen", "1080x1920", "--data-dir",
                            (folder.path() / "data").string(), "--open", "1/0", "--script", "-"},
                           "seconds 1\nclick Canvas/Instruction/Card/Ok\nframes 2\n" +
                               fingers("down", 400) + "frames 1\n" + fingers("move", to) +
                               "frames 1\ntouch up 1\ntouch up 2\nframes 30\nscreenshot " +
                               shot.string() + "\n",
                           &errors),
                  0)
            << errors;
        const TileGrid grid = checkTilesAndNumbers(screenshotPixels(shot));
        EXPECT_NEAR(grid.pitch, 1920 / (2 * size), 1);
    }
}

}  // namespace
