#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/png_codec.hpp"
#include "support/assets_copy.hpp"
#include "support/engine_fixture.hpp"
#include "support/game_driver.hpp"

// The real program on an assets folder with one bad picture resource: a picture far past the
// size limit, or a grey start image of another size than its coloured image. Either is one
// log line naming the file; that picture's button stays empty and takes no tap, and the game
// goes on.

namespace {

namespace fs = std::filesystem;

class AssetLimitsTest : public ::testing::Test {
protected:
    AssetLimitsTest()
        : folder_(makeTempFolder("tilepaint-asset-limits")), assets_(folder_ / "assets") {
        fs::create_directories(folder_ / "dumps");
    }
    ~AssetLimitsTest() override { fs::remove_all(folder_); }

    static std::vector<std::uint8_t> plainPng(int width, int height) {
        platform::PixelBuffer pixels{width, height, 3, {}};
        pixels.bytes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3,
                            200);
        return platform::encodePng(pixels);
    }

    // Starts the game on these assets and taps picture 0 of the first category: the log line
    // that names `file` with `reason` is written, and the tap leaves the player in the menu.
    void expectPictureRefused(const std::string& file, const std::string& reason) {
        GameDriver game(folder_ / "data", folder_ / "dumps",
                        {"--assets", assets_.folder().string()});
        // Not opened: the button takes no tap.
        EXPECT_TRUE(game.openPicture(1, 0).is_null());
        const nlohmann::json state = game.dump("frames 2\n");
        ASSERT_FALSE(state.is_null()) << game.process().errors();
        EXPECT_EQ(state["scene"], 0);
        EXPECT_FALSE(state["catalogue"]["loadingScreen"]) << "left on the loading card";
        const std::string errors = game.process().errors();
        EXPECT_NE(errors.find("picture resource " + file + " cannot be loaded"), std::string::npos)
            << errors;
        EXPECT_NE(errors.find(reason), std::string::npos) << errors;
        // Its neighbour opens as ever.
        EXPECT_FALSE(game.openPicture(1, 1).is_null()) << game.process().errors();
        EXPECT_EQ(game.finish(), 0) << game.process().errors();
    }

    fs::path folder_;
    AssetsCopy assets_;
};

TEST_F(AssetLimitsTest, APictureFarPastTheSizeLimitIsRefusedFromItsHeader) {
    const std::vector<std::uint8_t> huge = plainPng(4096, 4096);
    assets_.replace("Resources/Topcoloredimages/0.png", huge);
    assets_.replace("Resources/Topgrayscaleimages/0-0.png", huge);
    expectPictureRefused("Topcoloredimages/0",
                         (assets_.folder() / "Resources/Topcoloredimages/0.png").string() +
                             ") is 4096 x 4096 pixels, more than the 256 x 256 a picture may have");
}

TEST_F(AssetLimitsTest, AGreyImageOfAnotherSizeThanItsColouredOneIsRefused) {
    assets_.replace("Resources/Topgrayscaleimages/0-0.png", plainPng(65, 64));
    expectPictureRefused("Topgrayscaleimages/0-0",
                         "it is 65 x 64 pixels, its coloured image 64 x 64");
}

}  // namespace
