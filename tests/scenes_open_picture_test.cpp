#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "colouring/manager.hpp"
#include "colouring_fixture.hpp"
#include "platform/core/errors.hpp"
#include "scenes/colouring_snapshot.hpp"
#include "scenes/open_picture.hpp"
#include "store/category.hpp"
#include "store/picture_files.hpp"

namespace {

const platform::Color kRed = rgb8(204, 26, 26);
const platform::Color kBlue = rgb8(26, 51, 230);
const platform::Color kPale = grey8(230);

TEST(OpenPictureAddressTest, AddressesNameAPictureOfTheCatalogue) {
    struct Valid {
        std::string text;
        int category;
        int n;
    };
    for (const Valid& v : {Valid{"1/0", 1, 0}, Valid{"2/299", 2, 299}, Valid{"4/240", 4, 240}}) {
        const PictureAddress address = parsePictureAddress(v.text);
        EXPECT_EQ(address.category, v.category) << v.text;
        EXPECT_EQ(address.n, v.n) << v.text;
    }
    struct Invalid {
        std::string text;
        std::string says;
    };
    const Invalid invalid[] = {
        {"", "C/N"},
        {"3", "C/N"},
        {"1/", "C/N"},
        {"/3", "C/N"},
        {"a/b", "C/N"},
        {"1/2/3", "C/N"},
        {"1/-1", "C/N"},
        {"+1/2", "C/N"},
        {"0/1", "categories are 1 to 4"},
        {"5/1", "categories are 1 to 4"},
        {"1/300", "pictures 0 to 299"},
        {"4/241", "pictures 0 to 240"},
    };
    for (const Invalid& i : invalid) {
        try {
            parsePictureAddress(i.text);
            ADD_FAILURE() << "\"" << i.text << "\" was accepted";
        } catch (const OpenPictureError& error) {
            EXPECT_NE(std::string(error.what()).find(i.says), std::string::npos) << error.what();
        }
    }
}

// Picture 3 of category 2 (file number 303): a red and a blue tile on a pale grey start image.
class OpenPictureTest : public ColouringFixture {
protected:
    OpenPictureTest() {
        writeResource("coloredimages1/303", *drawPicture({"r.b"}, {{'r', kRed}, {'b', kBlue}}));
        writeResource("grayscaleimages1/303-303", *drawPicture({"ppp"}, {{'p', kPale}}));
    }
    std::filesystem::path saveFile() const {
        return saveFilePath(services->files(), categoryNumbered(2), 303);
    }
    void open() {
        ::openPicture(*engine, "2/3");
        frames(2);
    }
};

TEST_F(OpenPictureTest, StartsFromTheGreyImageWhenThereIsNoSaveFile) {
    open();
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    const Manager& manager = *Manager::o;
    EXPECT_EQ(manager.levelNo, 3);
    EXPECT_EQ(manager.colouredTexture().getPixel(2, 0), kBlue);
    const platform::Texture& progress = manager.progressTexture();
    EXPECT_EQ(progress.format(), platform::TextureFormat::RGB24);
    EXPECT_TRUE(progress.mipmaps());
    EXPECT_EQ(progress.width(), 3);
    EXPECT_EQ(progress.getPixel(0, 0), kPale);
    EXPECT_EQ(ui().tiles.size(), 2u);
    EXPECT_FALSE(tileAt(0, 0).isColored);
    EXPECT_FALSE(services->files().exists(saveFile())) << "opening writes nothing";
}

TEST_F(OpenPictureTest, RestoresProgressFromTheSaveFile) {
    auto saved = drawPicture({"pp."}, {{'p', kPale}});
    saved->setPixel(2, 0, kBlue);
    services->files().writeAllBytes(saveFile(), saved->encodeToPng());
    open();
    EXPECT_FALSE(tileAt(0, 0).isColored);
    EXPECT_TRUE(tileAt(2, 0).isColored);
    EXPECT_EQ(ui().numOfColorsCompletelyFilled, 1);
}

TEST_F(OpenPictureTest, ABrokenSaveFileIsLeftAloneAndTheGreyImageUsed) {
    const std::vector<std::uint8_t> broken{'n', 'o', 'p', 'e'};
    services->files().writeAllBytes(saveFile(), broken);
    open();
    EXPECT_EQ(Manager::o->progressTexture().getPixel(2, 0), kPale);
    EXPECT_EQ(ui().tiles.size(), 2u);
    EXPECT_FALSE(tileAt(2, 0).isColored);
    EXPECT_EQ(services->files().readAllBytes(saveFile()), broken);
    const auto& lines = services->log().lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                                return line.find(saveFile().string()) != std::string::npos;
                            }),
              1);
}

TEST_F(OpenPictureTest, AMissingPictureIsAnErrorBeforeAnythingLoads) {
    EXPECT_THROW(::openPicture(*engine, "2/4"), platform::MissingResourceError);
    EXPECT_THROW(::openPicture(*engine, "2/300"), OpenPictureError);
    frames(1);
    EXPECT_EQ(engine->activeSceneIndex(), -1);
}

TEST_F(OpenPictureTest, SnapshotShowsTheHandOffAndTheColouringState) {
    EXPECT_TRUE(managerSnapshot(*engine).is_null());
    EXPECT_TRUE(colouringSnapshot(*engine).is_null());
    open();
    ui().Select(2);
    tap(2, 0);

    EXPECT_EQ(managerSnapshot(*engine)["levelNo"], 3);

    const nlohmann::json state = colouringSnapshot(*engine);
    ASSERT_EQ(state["colors"].size(), 2u);
    EXPECT_NEAR(state["colors"][0][0].get<float>(), 0.8f, 0.002f);
    EXPECT_EQ(state["totalTilesOfEachColor"], (nlohmann::json{1, 1}));
    EXPECT_EQ(state["tilesFilledOfEachColor"], (nlohmann::json{0, 1}));
    EXPECT_EQ(state["numOfColorsCompletelyFilled"], 1);
    EXPECT_EQ(state["selectedColor"], 2);
    EXPECT_EQ(state["coloringType"], "click");
    const nlohmann::json& buttons = state["colorButtons"];
    EXPECT_EQ(buttons[0]["mark"], false);
    EXPECT_EQ(buttons[1]["mark"], true);
    EXPECT_EQ(buttons[1]["active"], true);
    EXPECT_EQ(buttons[2]["active"], false) << "only the palette's buttons show";
    EXPECT_LT(buttons[1]["size"][0].get<float>(), buttons[0]["size"][0].get<float>())
        << "the selected button is drawn smaller";
    ASSERT_EQ(state["tiles"].size(), 2u);
    const nlohmann::json& coloured = state["tiles"][1];
    EXPECT_EQ(coloured["x"], 2);
    EXPECT_EQ(coloured["isColored"], true);
    EXPECT_EQ(coloured["label"], "");
    EXPECT_EQ(coloured["border"], false);
    EXPECT_EQ(state["tiles"][0]["label"], "1");
    EXPECT_EQ(state["panels"]["loading"], false);
    EXPECT_EQ(state["panels"]["instruction"], false);
    EXPECT_EQ(state["panels"]["rateUsPanel"], false);
    EXPECT_EQ(state["tilesParent"], true);

    engine->loadScene(0);
    frames(1);
    EXPECT_TRUE(colouringSnapshot(*engine).is_null());
    EXPECT_EQ(managerSnapshot(*engine)["levelNo"], 3) << "the record outlives the scene";
}

}  // namespace
