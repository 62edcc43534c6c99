#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "catalogue/create_ui.hpp"
#include "colouring/manager.hpp"
#include "colouring_fixture.hpp"
#include "platform/services/process_launcher.hpp"
#include "platform/services/web_store.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_tree.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/menu_snapshot.hpp"
#include "store/category.hpp"
#include "store/open_picture.hpp"
#include "store/picture_files.hpp"
#include "store/progress_image.hpp"
#include "store/store_pages.hpp"
#include "support/recording_launcher.hpp"
#include "support/recording_web_bridge.hpp"

namespace {

const platform::Color kPale = grey8(230);

// The real menu scene over a picture set in which only picture 5 of category 1 exists: every
// other button of a batch stays empty.
class CatalogueTest : public ColouringFixture {
protected:
    CatalogueTest() {
        writeResource("Topcoloredimages/5", *drawPicture({"r."}, {{'r', kRed}}));
        writeResource("Topgrayscaleimages/5-5", *drawPicture({"pp"}, {{'p', kPale}}));
        engine->setBuildList({setUpMenuScene, setUpColouringScene});
    }
    // Picture 95 too, far down the first batch, out of the first view.
    void writePicture95() {
        writeResource("Topcoloredimages/95",
                      *drawPicture({"gr", "rg"}, {{'r', kRed}, {'g', kBlue}}));
        writeResource("Topgrayscaleimages/95-95",
                      *drawPicture({"pq", "qp"}, {{'p', kPale}, {'q', grey8(120)}}));
    }
    void startMenu() {
        engine->loadScene(kMenuSceneIndex);
        frames(1);
    }
    // The scheduler's pass, the loader and the layout.
    void runBatch() { frames(40); }
    // From the menu's start into picture 5, whose tile (0, 0) is coloured with colour 1.
    void colourATileOfPicture5() {
        startMenu();
        runBatch();
        menu().PlayLevel(5);
        frames(3);
        ui().Select(1);
        tap(0, 0);
    }
    CreateUI& menu() { return *CreateUI::o; }
    nlohmann::json contentState(int c) { return catalogueSnapshot(*engine)["contents"][c - 1]; }
    void scrollPast(int c, float y) {
        platform::SceneObject& content = *menu().contentOf(c);
        content.setPosition({content.position().x, y, 0});
    }
    std::size_t logged(const std::string& part) {
        const auto& lines = services->log().lines();
        return static_cast<std::size_t>(std::count_if(
            lines.begin(), lines.end(),
            [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
};

TEST_F(CatalogueTest, StartOfARunKeepsOnlyInstructionAndRateUs) {
    platform::StoredSettings& settings = services->settings();
    settings.setInt("rateus", 1);
    settings.setInt("Images", 4);
    settings.setInt("daily", 2);
    startMenu();
    EXPECT_EQ(settings.all(),
              (std::map<std::string, int>{{"Images", 0}, {"instruction", 1}, {"rateus", 1}}));
    const nlohmann::json state = catalogueSnapshot(*engine);
    EXPECT_EQ(state["category"], 1);
    EXPECT_EQ(state["scrollViews"], (nlohmann::json{true, false, false, false, false}));
    const auto sprites = [&] {
        nlohmann::json shown = nlohmann::json::array();
        const nlohmann::json snapshot = catalogueSnapshot(*engine);
        for (const auto& button : snapshot["categoryButtons"]) {
            shown.push_back(button["sprite"]);
        }
        return shown;
    };
    EXPECT_EQ(sprites(), (nlohmann::json{0, 3, 5, 7, 9}));
    menu().second_cata();
    EXPECT_EQ(sprites(), (nlohmann::json{1, 2, 5, 7, 9}));
    EXPECT_EQ(catalogueSnapshot(*engine)["scrollViews"],
              (nlohmann::json{false, true, false, false, false}));
    menu().mine_cata();
    EXPECT_EQ(sprites(), (nlohmann::json{1, 3, 5, 7, 8}));
    EXPECT_EQ(catalogueSnapshot(*engine)["scrollViews"],
              (nlohmann::json{false, false, false, false, true}));
    EXPECT_EQ(catalogueSnapshot(*engine)["flags"]["mine"], true);
    menu().first_cata();
    EXPECT_EQ(sprites(), (nlohmann::json{0, 3, 5, 7, 9}));
    EXPECT_EQ(catalogueSnapshot(*engine)["flags"]["mine"], false);
}

// Layouts of two categories alternate; each continues its own grid.
TEST_F(CatalogueTest, EveryCategoryContinuesItsOwnGrid) {
    startMenu();
    runBatch();
    menu().second_cata();
    runBatch();
    scrollPast(2, 3501);
    runBatch();
    menu().first_cata();
    scrollPast(1, 3501);
    runBatch();
    for (const int c : {1, 2}) {
        const nlohmann::json content = contentState(c);
        ASSERT_EQ(content["buttons"].size(), 200u) << "category " << c;
        EXPECT_EQ(content["height"], 16100);
        EXPECT_EQ(content["buttons"][0]["position"], (nlohmann::json{-160, -100, 0}));
        EXPECT_EQ(content["buttons"][3]["position"], (nlohmann::json{-160, -260, 0}));
        EXPECT_EQ(content["buttons"][99]["position"], (nlohmann::json{-160, -5380, 0}));
        EXPECT_EQ(content["buttons"][100]["position"], (nlohmann::json{0, -5390, 0}));
        EXPECT_EQ(content["buttons"][101]["position"], (nlohmann::json{160, -5390, 0}));
    }
    EXPECT_EQ(services->settings().getInt("animals", 0), 2);
    EXPECT_EQ(logged("animalssssss"), 2u);
}

// The player switches category in the frames between the start of a loader and its layout.
TEST_F(CatalogueTest, TheLayoutFollowsItsLoader) {
    startMenu();
    runBatch();
    menu().second_cata();
    for (int i = 0; i < 60 && services->settings().getInt("animals", 0) == 0; ++i) {
        frames(1);
    }
    menu().first_cata();
    frames(3);
    EXPECT_EQ(contentState(2)["buttons"].size(), 100u);
    EXPECT_EQ(contentState(1)["buttons"].size(), 100u) << "category 1 got nothing more";
}

// Missing pictures keep their place, empty and disabled, and the rest of the batch loads.
TEST_F(CatalogueTest, AMissingPictureLeavesItsButtonEmptyAndTheBatchGoesOn) {
    startMenu();
    runBatch();
    platform::SceneObject& content = *menu().contentOf(1);
    ASSERT_EQ(content.childCount(), 100u);
    EXPECT_FALSE(content.child(4)->getComponentInChildren<platform::Button>()->interactable);
    EXPECT_FALSE(content.child(4)->child(0)->component<platform::UiImage>().sprite);
    EXPECT_TRUE(content.child(5)->getComponentInChildren<platform::Button>()->interactable);
    EXPECT_TRUE(content.child(5)->child(0)->component<platform::UiImage>().sprite);
    EXPECT_EQ(logged("Topcoloredimages/4 cannot be loaded"), 1u);
    EXPECT_EQ(logged("cannot be loaded"), 99u);
    EXPECT_TRUE(services->files().exists(saveFilePath(services->files(), categoryNumbered(1), 5)));
}

// Leaving a picture whose save file cannot be written: the old file stays, the player is told,
// and the menu's thumbnail shows the tile from memory.
TEST_F(CatalogueTest, AFailedSaveKeepsTheProgressAndSaysSo) {
    startMenu();
    runBatch();
    const std::filesystem::path save = saveFilePath(services->files(), categoryNumbered(1), 5);
    std::filesystem::remove(save);
    std::filesystem::create_directory(save);  // a folder where the file should go
    menu().PlayLevel(5);
    frames(3);
    ASSERT_EQ(engine->activeSceneIndex(), 1);
    ui().Select(1);
    tap(0, 0);
    ASSERT_TRUE(tileAt(0, 0).isColored);
    ui().Back();
    frames(2);
    EXPECT_EQ(engine->activeSceneIndex(), kMenuSceneIndex);
    EXPECT_EQ(logged("progress not saved"), 1u);
    EXPECT_TRUE(catalogueSnapshot(*engine)["saveNotice"]);
    EXPECT_TRUE(std::filesystem::is_directory(save));
    const platform::SpritePtr& thumbnail =
        menu().contentOf(1)->child(5)->child(0)->component<platform::UiImage>().sprite;
    EXPECT_EQ(thumbnail->texture()->getPixel(0, 0), kRed);
    EXPECT_EQ(menu().grayScaleSprites.at(5).sprite()->texture()->getPixel(0, 0), kRed);
}

// In a browser the save reaches the data folder and the store refuses its copy: the save file
// is whole, and the player sees the same notice as for a save that failed.
TEST_F(CatalogueTest, AStoreThatRefusesItsCopySaysSoAndKeepsTheSave) {
    platform::RecordingWebBridge bridge;
    platform::WebStore store(bridge, services->files(), services->log());
    colourATileOfPicture5();
    ui().Back();
    frames(2);
    ASSERT_EQ(engine->activeSceneIndex(), kMenuSceneIndex);
    EXPECT_FALSE(catalogueSnapshot(*engine)["saveNotice"]);
    ASSERT_FALSE(bridge.copies.empty());
    while (!bridge.copies.empty()) {
        bridge.finishCopy("the browser refused to store the data");
    }
    frames(1);
    EXPECT_TRUE(catalogueSnapshot(*engine)["saveNotice"]);
    EXPECT_EQ(logged("progress not kept in the browser's store"),
              static_cast<std::size_t>(bridge.finished));
    auto saved = std::make_shared<platform::Texture>(2, 1);
    saved->loadImage(
        services->files().readAllBytes(saveFilePath(services->files(), categoryNumbered(1), 5)));
    EXPECT_EQ(saved->getPixel(0, 0), kRed);
}

// A pause and a resume each save the picture and refresh its thumbnail, without leaving it.
TEST_F(CatalogueTest, PauseAndResumeSaveWithoutLeaving) {
    colourATileOfPicture5();
    const std::filesystem::path save = saveFilePath(services->files(), categoryNumbered(1), 5);
    for (const bool paused : {true, false}) {
        std::filesystem::remove(save);
        platform::InputEvents events;
        events.pauses.push_back(paused);
        frame(events);
        EXPECT_EQ(engine->activeSceneIndex(), 1);
        ASSERT_TRUE(services->files().exists(save)) << (paused ? "pause" : "resume");
        auto saved = std::make_shared<platform::Texture>(2, 1);
        saved->loadImage(services->files().readAllBytes(save));
        EXPECT_EQ(saved->getPixel(0, 0), kRed);
        EXPECT_EQ(saved->getPixel(1, 0), kPale);
        const platform::SpritePtr& thumbnail =
            menu().contentOf(1)->child(5)->child(0)->component<platform::UiImage>().sprite;
        EXPECT_EQ(thumbnail->texture()->getPixel(0, 0), kRed);
        EXPECT_EQ(menu().grayScaleSprites.at(5).sprite()->texture()->getPixel(0, 0), kRed);
    }
}

// The back key leaves the picture; held on into the menu it does not quit, a new press there
// does.
TEST_F(CatalogueTest, TheBackKeyLeavesThePictureAndAFreshPressQuits) {
    startMenu();
    runBatch();
    menu().PlayLevel(5);
    frames(3);
    platform::InputEvents press;
    press.backKey = 1;
    frame(press);
    frames(5);
    EXPECT_EQ(engine->activeSceneIndex(), kMenuSceneIndex);
    EXPECT_FALSE(services->system().quitRequested());
    // The kept menu is back as it was: nothing cleared, nothing laid out again.
    EXPECT_EQ(services->settings().getInt("Images", -1), 1);
    EXPECT_EQ(menu().contentOf(1)->childCount(), 100u);
    EXPECT_TRUE(menu().sceneObject().child(0)->activeSelf());
    platform::InputEvents release;
    release.backKey = -1;
    frame(release);
    EXPECT_FALSE(services->system().quitRequested());
    frame(press);
    EXPECT_TRUE(services->system().quitRequested());
}

// Category 4 logs the number of every picture whose save file its first batch makes, and of
// every coloured image its second batch loads; its third batch is 41 pictures.
TEST_F(CatalogueTest, DailyPicturesLogTheirNumbersAndEndAt240) {
    for (const int f : {0, 1, 2, 150}) {
        writeResource("Dailyimages/" + std::to_string(f), *drawPicture({"r"}, {{'r', kRed}}));
        writeResource("Dailygrayscaleimages/" + std::to_string(f) + "-" + std::to_string(f),
                      *drawPicture({"p"}, {{'p', kPale}}));
    }
    const Category& daily = categoryNumbered(4);
    services->files().writeAllBytes(saveFilePath(services->files(), daily, 1),
                                    drawPicture({"p"}, {{'p', kPale}})->encodeToPng());
    startMenu();
    runBatch();
    menu().four_cata();
    runBatch();
    const auto lines = services->log().lines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "0"), 1);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "1"), 0) << "its file was there already";
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "2"), 1);
    EXPECT_TRUE(services->files().exists(saveFilePath(services->files(), daily, 2)));
    scrollPast(4, 3501);
    runBatch();
    const auto later = services->log().lines();
    EXPECT_EQ(std::count(later.begin(), later.end(), "150"), 1) << "its coloured image loaded";
    scrollPast(4, 8001);
    runBatch();
    const nlohmann::json content = contentState(4);
    ASSERT_EQ(content["buttons"].size(), 241u);
    EXPECT_EQ(content["height"], 13079);
    EXPECT_EQ(content["buttons"][200]["position"], (nlohmann::json{160, -10680, 0}));
    EXPECT_EQ(content["buttons"][240]["position"], (nlohmann::json{-160, -12920, 0}));
    EXPECT_EQ(services->settings().getInt("daily", 0), 4);
    EXPECT_FALSE(menu().grayScaleSprites3.at(241));
    EXPECT_EQ(menu().grayScaleSprites3.size(), 300u);
}

// The menu's store controls, tapped as a player would: rating opens another app's page and
// still stops the rate prompt; more games opens the publisher's page.
TEST_F(CatalogueTest, MenuStoreControls) {
    startMenu();
    runBatch();  // the first start's loading ring covers the menu until the first batch is in
    tapElement(engine->findByPath("Menu/Catalogue/Header/Rate"));
    EXPECT_EQ(services->settings().getInt("rateus", 0), 1);
    tapElement(engine->findByPath("Menu/Catalogue/Header/MoreGames"));
    const auto& launcher =
        dynamic_cast<platform::RecordingLauncher&>(services->system().launcher());
    ASSERT_EQ(launcher.launches.size(), 2u);
    const auto opened = [&](std::size_t i) { return launcher.launches[i].back(); };
    EXPECT_EQ(opened(0), storePageUrl(StorePage::MenuRateTarget));
    EXPECT_EQ(opened(1), storePageUrl(StorePage::PublisherGames));
}

}  // namespace

namespace {

// The screen rectangle of button n of category 1 and of its view.
platform::Rect buttonRect(CreateUI& menu, std::size_t n) {
    return platform::screenRectFromTransform(*menu.contentOf(1)->child(n));
}

const platform::SpritePtr& thumbnailOf(CreateUI& menu, std::size_t n) {
    return menu.contentOf(1)->child(n)->child(0)->component<platform::UiImage>().sprite;
}

// Scrolls category 1's content so that button n is in the middle of its view.
void centreInView(CreateUI& menu, std::size_t n) {
    const platform::Rect view = platform::screenRectFromTransform(*menu.scrollview.at(0));
    platform::SceneObject& content = *menu.contentOf(1);
    const platform::Vec3 top = content.position();
    const platform::Rect button = buttonRect(menu, n);
    content.setPosition(
        {top.x, top.y + (view.y + view.height / 2) - (button.y + button.height / 2), 0});
}

}  // namespace

// A thumbnail far out of view is held indexed, without a texture; scrolled back into view it
// shows the very same pixels, and a picture opened from anywhere gets its images.
TEST_F(CatalogueTest, ThumbnailsFarOutOfViewAreHeldIndexedAndComeBackTheSame) {
    writePicture95();
    startMenu();
    runBatch();
    CreateUI& catalogue = menu();
    ASSERT_TRUE(thumbnailOf(catalogue, 5));
    EXPECT_TRUE(catalogue.grayScaleSprites.at(5).shown()) << "the button shows the entry's sprite";
    EXPECT_EQ(thumbnailOf(catalogue, 5), catalogue.grayScaleSprites.at(5).sprite());
    EXPECT_FALSE(catalogue.coloredSprites.at(5).shown());
    EXPECT_FALSE(thumbnailOf(catalogue, 95));
    ASSERT_TRUE(catalogue.grayScaleSprites.at(95));
    EXPECT_FALSE(catalogue.grayScaleSprites.at(95).shown());
    const std::vector<std::uint8_t> firstPixels = thumbnailOf(catalogue, 5)->texture()->pixels();

    platform::SceneObject& content = *catalogue.contentOf(1);
    const platform::Vec3 top = content.position();
    centreInView(catalogue, 95);
    frames(1);
    ASSERT_TRUE(thumbnailOf(catalogue, 95));
    EXPECT_EQ(thumbnailOf(catalogue, 95)->texture()->pixels(),
              greyStartImage(engine->resources(), categoryNumbered(1), 95).texture->pixels());
    EXPECT_FALSE(thumbnailOf(catalogue, 5));
    EXPECT_FALSE(catalogue.grayScaleSprites.at(5).shown());

    content.setPosition(top);
    frames(1);
    ASSERT_TRUE(thumbnailOf(catalogue, 5));
    EXPECT_EQ(thumbnailOf(catalogue, 5)->texture()->pixels(), firstPixels);
    EXPECT_FALSE(thumbnailOf(catalogue, 95));

    catalogue.PlayLevel(95);
    const OpenPicture& open = openPictureOf(*engine);
    EXPECT_EQ(open.progressTexture().pixels(),
              greyStartImage(engine->resources(), categoryNumbered(1), 95).texture->pixels());
    EXPECT_EQ(open.colouredTexture().pixels(),
              engine->resources().loadSprite("Topcoloredimages/95")->texture()->pixels());
}

// A window runs a frame only when one is due: the menu left alone asks for none until its
// scheduler looks again, and a scroll made while it rests still gives the buttons it brings
// into view their thumbnails in the frame that the scroll itself brings.
TEST_F(CatalogueTest, TheMenuLeftAloneRestsAndAScrollStillBringsItsThumbnails) {
    writePicture95();
    startMenu();
    runBatch();
    const auto dueIn = [&] { return engine->nextWakeTime() - engine->time(); };
    for (int settling = 0; settling < 120 && dueIn() <= 0; ++settling) {
        engine->runFrame({}, kFrame, platform::FrameDraw::WhenChanged);
    }
    EXPECT_GT(dueIn(), 0) << "the menu left alone runs frame after frame";
    EXPECT_LE(dueIn(), 0.5) << "the scheduler looks every half second";

    ASSERT_FALSE(thumbnailOf(menu(), 95));
    centreInView(menu(), 95);
    EXPECT_LE(dueIn(), 0);
    engine->runFrame({}, kFrame, platform::FrameDraw::WhenChanged);
    EXPECT_TRUE(thumbnailOf(menu(), 95));
}
