/*
 * Gives each parameterised run a folder made before the test and deleted afterwards only if it
 * passed, names the runs by screen size, and decodes their PNG screenshots for comparison.
 */
#include "support/screen_script.hpp"

#include <fstream>
#include <iterator>
#include <vector>

#include "support/temp_folder.hpp"

std::string ScreenSize::argument() const {
    return std::to_string(width) + "x" + std::to_string(height);
}

void PrintTo(const ScreenSize& screen, std::ostream* out) {
    *out << screen.argument();
}

std::string screenSizeName(const ::testing::TestParamInfo<ScreenSize>& info) {
    return info.param.argument();
}

void ScreenScriptTest::SetUp() {
    folder = makeTempFolder("tilepaint-screen-script");
}

void ScreenScriptTest::TearDown() {
    if (!HasFailure()) {
        std::filesystem::remove_all(folder);
    }
}

platform::PixelBuffer screenshotPixels(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened gives an empty vector, which goes to decodePng as it is.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    return platform::decodePng(bytes, 3);
}
