#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "support/engine_fixture.hpp"
#include "support/game_driver.hpp"

// Pictures opened from the menu, coloured in part and left with Back, one after another in one
// run of the real program: the run must not hold on to what it no longer shows. The short form
// checks that open files do not pile up; TILEPAINT_SOAK_PICTURES=100 (scripts/crash-soak
// pictures) is the long form, which also holds the memory to its level after the first ten.

namespace {

struct Usage {
    long rssKb = 0;   // resident now
    long peakKb = 0;  // highest resident so far
    int descriptors = 0;
};

long statusKb(const std::string& status, const std::string& key) {
    const std::size_t at = status.find(key + ":");
    return at == std::string::npos ? -1 : std::stol(status.substr(at + key.size() + 1));
}

Usage usageOf(int pid) {
    const std::filesystem::path process = "/proc/" + std::to_string(pid);
    std::ifstream in(process / "status");
    const std::string status{std::istreambuf_iterator<char>(in), {}};
    Usage usage{statusKb(status, "VmRSS"), statusKb(status, "VmHWM"), 0};
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(process / "fd")) {
        ++usage.descriptors;
    }
    return usage;
}

TEST(SoakTest, PicturesLeftWithBackKeepDescriptorsAndMemoryLevel) {
    const char* wanted = std::getenv("TILEPAINT_SOAK_PICTURES");
    const int pictures = wanted != nullptr ? std::atoi(wanted) : 6;
    const bool longForm = pictures >= 100;
    const std::filesystem::path folder = makeTempFolder("tilepaint-soak");
    std::filesystem::create_directories(folder / "dumps");
    // The short form takes long frames: its waits cost fewer of them.
    GameDriver game(
        folder / "data", folder / "dumps",
        longForm ? std::vector<std::string>{} : std::vector<std::string>{"--dt", "0.05"});
    // Every category's first batch is in after the first four pictures.
    const int settled = longForm ? 10 : 4;
    Usage atSettled;
    for (int k = 1; k <= pictures; ++k) {
        const nlohmann::json picture = game.openPicture((k - 1) % 4 + 1, (k - 1) / 4);
        ASSERT_FALSE(picture.is_null()) << "picture " << k << ": " << game.process().errors();
        ASSERT_FALSE(game.colourTiles(picture, 3).is_null());
        ASSERT_FALSE(game.back().is_null()) << "picture " << k << ": " << game.process().errors();
        const Usage usage = usageOf(game.process().pid());
        if (k == settled) {
            atSettled = usage;
        }
        if (k % 10 == 0 || k == settled) {
            std::cout << "after " << k << " pictures: VmRSS " << usage.rssKb << " kB, VmHWM "
                      << usage.peakKb << " kB, " << usage.descriptors << " open descriptors\n";
        }
        if (k > settled) {
            EXPECT_LE(usage.descriptors, atSettled.descriptors) << "after " << k << " pictures";
        }
    }
    const Usage end = usageOf(game.process().pid());
    if (longForm) {
        EXPECT_LE(static_cast<double>(end.peakKb), 1.05 * static_cast<double>(atSettled.rssKb))
            << "the peak at the end is more than 5 % above the memory after ten pictures";
    }
    EXPECT_EQ(game.finish(), 0) << game.process().errors();
    std::filesystem::remove_all(folder);
}

}  // namespace
