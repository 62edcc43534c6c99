/*
 * Follows a picture from its C/N address through the menu into the colouring scene. The address
 * tests call the parser alone. The others write a tiny picture as resources, open it through the
 * menu and inspect the record held by Manager, the tiles, the save file, the log and the JSON
 * snapshots. A save file has to be written before the picture is opened, because opening it is
 * what reads the saved progress or makes a new file from the grey image.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "colouring/manager.hpp"
#include "colouring_fixture.hpp"
#include "platform/core/errors.hpp"
#include "platform/image/png_codec.hpp"
#include "preferences/preferences.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/colouring_snapshot.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/open_picture.hpp"
#include "store/category.hpp"
#include "store/picture_files.hpp"

namespace {

// The same 230 is looked for as a raw byte in the save file the menu makes.
const platform::Color kPale = grey8(230);

TEST(OpenPictureAddressTest, AddressesNameAPictureOfTheCatalogue) {
    struct Valid {
        std::string text;
        int category;
        int n;
    };
    // 2/299 and 4/240 are the last pictures of their categories: one number higher is refused
    // below, as 1/300 and 4/241 show.
    for (const Valid& v : {Valid{"1/0", 1, 0}, Valid{"2/299", 2, 299}, Valid{"4/240", 4, 240}}) {
        const PictureAddress address = parsePictureAddress(v.text);
        EXPECT_EQ(address.category, v.category) << v.text;
        EXPECT_EQ(address.n, v.n) << v.text;
    }
    struct Invalid {
        std::string text;
        std::string says;
    };
    // The first eight are refused for their form, signs included, and the message shows the C/N
    // pattern. The last four are well formed but out of range, and the message gives the limits,
    // which for category 4 end at 240 instead of 299.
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
        // Only OpenPictureError is caught, so an exception of another type fails the test instead
        // of passing as a refusal.
        try {
            parsePictureAddress(i.text);
            ADD_FAILURE() << "\"" << i.text << "\" was accepted";
        } catch (const OpenPictureError& error) {
            EXPECT_NE(std::string(error.what()).find(i.says), std::string::npos) << error.what();
        }
    }
}

// Picture 3 of category 2 (file number 303): a red and a blue tile on a pale grey start image.
// The other pictures of its batch are missing, so their buttons stay empty.
class OpenPictureTest : public ColouringFixture {
protected:
    // The dot in "r.b" leaves a gap without a tile, so a picture three pixels wide has two tiles,
    // at x 0 and x 2. The build list's order sets the scene indices: the menu is 0 and the
    // colouring scene 1.
    OpenPictureTest() {
        writeResource("coloredimages1/303", *drawPicture({"r.b"}, {{'r', kRed}, {'b', kBlue}}));
        writeResource("grayscaleimages1/303-303", *drawPicture({"ppp"}, {{'p', kPale}}));
        engine->setBuildList({setUpMenuScene, setUpColouringScene});
    }
    // The save file goes by the file number 303, not by the number 3 within the category.
    std::filesystem::path saveFile() const {
        return saveFilePath(services->files(), categoryNumbered(2), 303);
    }
    // Through the menu: the scheduler's first pass, the loader, the layout, the launch and the
    // build all fit in a second.
    void open(int n = 3) {
        // The menu needs a frame of its own before a picture can be opened from it.
        engine->loadScene(kMenuSceneIndex);
        frames(1);
        openFromMenu(*engine, {2, n});
        frames(60);
    }
};

TEST_F(OpenPictureTest, StartsFromTheGreyImageWhenThereIsNoSaveFile) {
    open();
    EXPECT_EQ(engine->activeSceneIndex(), 1);
    const OpenPicture& picture = Manager::o->picture();
    EXPECT_EQ(picture.levelNo, 3);
    // Compares addresses, so categoryNumbered has to return the same object on each call, not a
    // copy.
    EXPECT_EQ(picture.category, &categoryNumbered(2));
    EXPECT_EQ(picture.colouredTexture().getPixel(2, 0), kBlue);
    const platform::Texture& progress = picture.progressTexture();
    EXPECT_EQ(progress.format(), platform::TextureFormat::RGB24);
    EXPECT_TRUE(progress.mipmaps());
    EXPECT_EQ(progress.width(), 3);
    EXPECT_EQ(progress.getPixel(0, 0), kPale);
    EXPECT_EQ(ui().tiles.size(), 2u);
    EXPECT_FALSE(tileAt(0, 0).isColored);
    // Decoded to three channels, so byte 0 is the red value of the first pixel.
    const auto saved = platform::decodePng(services->files().readAllBytes(saveFile()), 3);
    EXPECT_EQ(saved.width, 3) << "the menu made the save file from the grey start image";
    EXPECT_EQ(saved.bytes[0], 230);
}

TEST_F(OpenPictureTest, RestoresProgressFromTheSaveFile) {
    // The saved image leaves x 2 empty for the blue pixel set next. A tile counts as coloured when
    // its saved pixel has the finished colour; blue has just this one tile, so one colour is
    // complete on opening.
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
    EXPECT_EQ(Manager::o->picture().progressTexture().getPixel(2, 0), kPale);
    EXPECT_EQ(ui().tiles.size(), 2u);
    EXPECT_FALSE(tileAt(2, 0).isColored);
    // The bytes must be unchanged: the player's file is not overwritten with the grey image, even
    // though that image is what the scene shows.
    EXPECT_EQ(services->files().readAllBytes(saveFile()), broken);
    const auto& lines = services->log().lines();
    // Exactly one line may name the file, so the problem is neither passed over nor logged again
    // on later frames.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& line) {
                                return line.find(saveFile().string()) != std::string::npos;
                            }),
              1);
}

TEST_F(OpenPictureTest, AMissingPictureStaysInTheMenu) {
    // No resource was written for picture 4, whose file number is 304. The log has to name that
    // resource, and its last line the address as the command line takes it.
    open(4);
    EXPECT_EQ(engine->activeSceneIndex(), kMenuSceneIndex);
    const auto& lines = services->log().lines();
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& line) {
                               return line.find("coloredimages1/304") != std::string::npos;
                           }),
              lines.end());
    EXPECT_NE(lines.back().find("--open 2/4"), std::string::npos) << lines.back();
}

TEST_F(OpenPictureTest, SnapshotShowsTheHandOffAndTheColouringState) {
    // Before a picture is opened there is neither a record nor a colouring scene, and both
    // snapshots are null instead of empty objects.
    EXPECT_TRUE(managerSnapshot(*engine).is_null());
    EXPECT_TRUE(colouringSnapshot(*engine).is_null());
    open();
    preferencesOf(*engine).set({false, ThemeChoice::light});  // blue stays selected when done
    // Colours are selected by numbers from 1, so 2 is blue, which stands at index 1 in the
    // snapshot's lists. The red tile is labelled "1" for the same reason.
    ui().Select(2);
    tap(2, 0);

    EXPECT_EQ(managerSnapshot(*engine)["levelNo"], 3);

    const nlohmann::json state = colouringSnapshot(*engine);
    ASSERT_EQ(state["colors"].size(), 2u);
    // The tolerance is about half a step of an 8-bit channel, 1/255 being roughly 0.0039.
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
    // Tiles are listed without the gap, so index 1 is the tile at x 2.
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

    // Back to the menu: the colouring state goes with its scene, while the record of the opened
    // picture stays.
    engine->loadScene(0);
    frames(2);
    EXPECT_TRUE(colouringSnapshot(*engine).is_null());
    EXPECT_EQ(managerSnapshot(*engine)["levelNo"], 3) << "the record outlives the scene";
}

}  // namespace
