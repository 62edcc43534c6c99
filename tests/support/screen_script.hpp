#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/image/png_codec.hpp"

// A phone screen the real program is run at, for tests that look at what it draws.
struct ScreenSize {
    int width;
    int height;
    std::string argument() const;  // "540x960", for --screen
};
void PrintTo(const ScreenSize& screen, std::ostream* out);

// The reference canvas and twice its size.
inline const auto kPhoneScreens = ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920});
std::string screenSizeName(const ::testing::TestParamInfo<ScreenSize>& info);

// A test run at each screen size in a temporary folder of its own, kept when the test fails so
// its dumps and screenshots can be looked at.
class ScreenScriptTest : public ::testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override;
    void TearDown() override;
    std::filesystem::path folder;
};

// A screenshot's pixels as RGB, rows from the top.
platform::PixelBuffer screenshotPixels(const std::filesystem::path& file);
