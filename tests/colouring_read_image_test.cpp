/*
 * Opens small drawn pictures through the fixture and checks what the build makes of them: the
 * tiles and their numbers, the palette, the counters, the colour buttons, the picture object and
 * the start view of the camera. A picture may come with a progress image, whose pixels decide
 * which tiles start out coloured. Later tests follow the hand-off record and the loading overlay
 * frame by frame, and what happens when a picture has more colours than there are buttons.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "colouring/manager.hpp"
#include "colouring/read_image.hpp"
#include "colouring_fixture.hpp"
#include "platform/core/camera.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label_3d.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_text.hpp"
#include "scenes/colouring_ui.hpp"
#include "store/settings_keys.hpp"

using platform::Color;

namespace {

// Whole 8-bit values, so that shifted() can count exact steps from them and a palette entry can be
// compared for equality. They lie far enough apart to stay three separate entries.
const Color kRed = rgb8(204, 26, 26);
const Color kGreen = rgb8(26, 178, 51);
const Color kBlue = rgb8(26, 51, 230);

// The colour moved by whole 8-bit steps in each channel.
Color shifted(Color base, int redSteps, int greenSteps, int blueSteps) {
    // Rounds back to the whole 8-bit value before adding, so float error cannot turn 57 steps into
    // 56 or 58: green 26 moved by 57 gives 83 / 255. Nothing is clamped, so the caller has to keep
    // the result within 0 to 255.
    auto step = [](float channel, int steps) {
        return (std::round(channel * 255) + static_cast<float>(steps)) / 255;
    };
    return {step(base.r, redSteps), step(base.g, greenSteps), step(base.b, blueSteps), base.a};
}

using ReadImageTest = ColouringFixture;

// Rows are drawn top first: "r.g" is y = 1 and "brr" is y = 0. Blue has one tile, red three and
// green one, and the white pixel at (1, 1) has none.
TEST_F(ReadImageTest, EveryNonWhitePixelBecomesATileNumberedInScanOrder) {
    // Scan order is x outer, y inner from the bottom row: blue (0, 0) meets first, then red.
    openPicture(drawPicture({"r.g", "brr"}, {{'r', kRed}, {'g', kGreen}, {'b', kBlue}}));

    ASSERT_EQ(ui().tiles.size(), 5u);
    EXPECT_EQ(ui().colors, (std::vector<Color>{kBlue, kRed, kGreen}));
    EXPECT_EQ(ui().totalTilesOfEachColor, (std::vector<int>{1, 3, 1}));
    EXPECT_EQ(ui().tilesFilledOfEachColor, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ui().numOfColorsCompletelyFilled, 0);
    EXPECT_THROW(tileAt(1, 1), std::out_of_range) << "white leaves a hole";

    struct Expected {
        int x, y, number;
    };
    // Column 0 gives blue then red, column 1 only its lower red, column 2 red then green. Numbers
    // follow the first meeting of each colour, so blue is 1, red 2 and green 3.
    const Expected order[] = {{0, 0, 1}, {0, 1, 2}, {1, 0, 2}, {2, 0, 2}, {2, 1, 3}};
    for (std::size_t i = 0; i < std::size(order); ++i) {
        const Tile& tile = *ui().tiles[i];
        const Expected& e = order[i];
        SCOPED_TRACE("tile " + std::to_string(i));
        EXPECT_EQ(tile.x, e.x);
        EXPECT_EQ(tile.y, e.y);
        EXPECT_EQ(tile.colorNumber, e.number);
        EXPECT_FALSE(tile.isColored);
        // A tile's centre lies on its pixel coordinates in world units. The number and the outline
        // sit at the same place but hang under parents of their own, so each group can be reached
        // apart from the tiles.
        const platform::Vec3 where{static_cast<float>(e.x), static_cast<float>(e.y), 0};
        const platform::SceneObject& object = tile.sceneObject();
        EXPECT_EQ(object.tag(), std::to_string(e.number));
        EXPECT_EQ(object.position(), where);
        EXPECT_EQ(object.parent(), ui().tilesParent);
        EXPECT_EQ(tile.rend().color, Color::white());
        EXPECT_EQ(tile.text().text, std::to_string(e.number));
        EXPECT_EQ(tile.text().sceneObject().parent(), ui().numberParent);
        EXPECT_EQ(tile.text().sceneObject().position(), where);
        EXPECT_EQ(tile.Bodr->parent(), ui().linedTiles);
        EXPECT_EQ(tile.Bodr->position(), where);
        EXPECT_TRUE(tile.Bodr->activeSelf());
    }

    // The first three colour buttons show the palette, the others stay hidden.
    ASSERT_EQ(ui().colorButtons.size(), static_cast<std::size_t>(kColourButtonCount));
    for (std::size_t i = 0; i < ui().colorButtons.size(); ++i) {
        const platform::SceneObject& button = *ui().colorButtons[i];
        EXPECT_EQ(button.activeSelf(), i < 3) << "button " << i;
        // Child 1 of a button is the mark of a completed colour, and child 0 carries the number.
        EXPECT_FALSE(button.child(1)->activeSelf()) << "no colour is complete";
        if (i < 3) {
            EXPECT_EQ(button.component<platform::UiImage>().color, ui().colors[i]);
        }
    }
    EXPECT_FALSE(ui().loading->activeSelf());
}

TEST_F(ReadImageTest, BackgroundAndPaletteLimitsOfSinglePixels) {
    struct Case {
        std::string name;
        Color first;
        Color second;
        int tiles;
        int colours;
    };
    // Alpha plays no part in telling tile from background: black at alpha 0 is still a tile, and
    // only the white pixel beside it is left out.
    const Color transparentBlack{0, 0, 0, 0};
    // Each picture is two pixels wide, and the second pixel either joins the first one's palette
    // entry or starts its own. Green has to split at 58 steps while red still joins at 80, because
    // the palette distance weighs green more heavily.
    const Case cases[] = {
        {"grey 214 is a tile, 215 is background", grey8(214), grey8(215), 1, 1},
        {"transparent black is a tile", transparentBlack, Color::white(), 1, 1},
        {"green 57 steps apart shares an entry", kRed, shifted(kRed, 0, 57, 0), 2, 1},
        {"green 58 steps apart starts an entry", kRed, shifted(kRed, 0, 58, 0), 2, 2},
        {"red 80 steps apart shares an entry", kBlue, shifted(kBlue, 80, 0, 0), 2, 1},
        {"red 81 steps apart starts an entry", kBlue, shifted(kBlue, 81, 0, 0), 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening a picture again within one test replaces the one before, so the sizes below
        // count this case alone.
        openPicture(drawPicture({"ab"}, {{'a', c.first}, {'b', c.second}}));
        EXPECT_EQ(static_cast<int>(ui().tiles.size()), c.tiles);
        EXPECT_EQ(static_cast<int>(ui().colors.size()), c.colours);
        if (!ui().colors.empty()) {
            EXPECT_EQ(ui().colors[0], c.first) << "an entry keeps its first pixel's colour";
        }
    }
}

TEST_F(ReadImageTest, ProgressPixelsWithinTheToleranceRestoreColouredTiles) {
    struct Case {
        std::string name;
        Color palette;
        Color progress;
        bool restored;
    };
    // The tolerance is just under 0.01 per channel: two steps are 2 / 255 = 0.0078 and match,
    // three are 0.0118 and do not. Alpha counts as well, so a palette alpha of 252 / 255 is three
    // steps from the opaque progress pixel.
    const Case cases[] = {
        {"the palette colour itself", kRed, kRed, true},
        {"two 8-bit steps off", kRed, shifted(kRed, 2, -2, 2), true},
        {"three 8-bit steps off", kRed, shifted(kRed, 0, 3, 0), false},
        {"a grey drawn the same in both images", grey8(120), grey8(120), true},
        {"a palette alpha of 0.99 never matches the opaque progress", rgb8(204, 26, 26, 252), kRed,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto progress = blankProgress(2, 1);
        // Only pixel (0, 0) gets a colour. The blue tile at (1, 0) stays blank in the progress
        // image and must stay uncoloured in every case.
        progress->setPixel(0, 0, c.progress);
        openPicture(drawPicture({"ab"}, {{'a', c.palette}, {'b', kBlue}}), progress);

        const Tile& tile = tileAt(0, 0);
        EXPECT_EQ(tile.isColored, c.restored);
        // A restored tile takes the palette colour, not the slightly different progress pixel, and
        // loses its number and its outline.
        EXPECT_EQ(tile.rend().color, c.restored ? ui().colors[0] : Color::white());
        EXPECT_EQ(tile.text().text, c.restored ? "" : "1");
        EXPECT_EQ(tile.Bodr->activeSelf(), !c.restored);
        EXPECT_EQ(ui().tilesFilledOfEachColor, (std::vector<int>{c.restored ? 1 : 0, 0}));
        // The first colour has a single tile, so restoring that tile also completes the colour and
        // shows its mark.
        EXPECT_EQ(ui().numOfColorsCompletelyFilled, c.restored ? 1 : 0);
        EXPECT_EQ(ui().colorButtons[0]->child(1)->activeSelf(), c.restored);
        EXPECT_FALSE(ui().colorButtons[1]->child(1)->activeSelf());
    }
}

TEST_F(ReadImageTest, AFullyColouredPictureMarksEveryColourButShowsNoRatePrompt) {
    auto picture =
        drawPicture({"ab", "ba"}, {{'a', kRed}, {'b', kGreen}}, platform::TextureFormat::RGB24);
    // The picture serves as its own progress image, so each pixel matches its palette entry and
    // all tiles are restored. RGB24 stores no alpha, which keeps both sides opaque.
    openPicture(picture, picture);
    EXPECT_EQ(ui().numOfColorsCompletelyFilled, 2);
    EXPECT_TRUE(ui().colorButtons[0]->child(1)->activeSelf());
    EXPECT_TRUE(ui().colorButtons[1]->child(1)->activeSelf());
    EXPECT_FALSE(ui().rateUsPanel->activeSelf());
}

TEST_F(ReadImageTest, PictureObjectCoversTheTileGridForEverySize) {
    struct Case {
        int width;
        int height;
    };
    // Covers wide, tall, square and odd sizes, and a single tile, where the centre falls on (0,
    // 0).
    for (const Case c : {Case{32, 32}, Case{40, 20}, Case{67, 67}, Case{1, 1}, Case{9, 64}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        openPicture(blankProgress(c.width, c.height));
        const platform::SceneObject& picture = *ui().image;
        const auto& sprite = *picture.component<platform::SpriteRenderer>().sprite;
        // Compares addresses, so the object has to show the very sprite the record holds and not
        // an equal copy.
        EXPECT_EQ(&sprite, Manager::o->picture().grayScaleImage.get());
        // Tiles are centred on whole coordinates, so the grid runs from -0.5 to width - 0.5 and
        // its middle is (width - 1) / 2. For 40 x 20 that is (19.5, 9.5).
        const platform::Vec3 centre{(static_cast<float>(c.width) - 1) / 2,
                                    (static_cast<float>(c.height) - 1) / 2, 0};
        EXPECT_EQ(picture.position(), centre);
        const platform::Vec3 scale = picture.lossyScale();
        // A sprite's size in world units is its pixels divided by pixels per unit, times the
        // object's scale. It has to equal the number of tiles, or picture and tiles would not line
        // up when the view changes.
        EXPECT_FLOAT_EQ(sprite.rect().width / sprite.pixelsPerUnit() * scale.x,
                        static_cast<float>(c.width));
        EXPECT_FLOAT_EQ(sprite.rect().height / sprite.pixelsPerUnit() * scale.y,
                        static_cast<float>(c.height));
        EXPECT_FALSE(picture.activeSelf()) << "the tile view comes first";
    }
}

TEST_F(ReadImageTest, StartViewIsReadableAndHomeShowsTheWholePictureAboveTheColourBar) {
    struct Case {
        int width;
        int height;
        int screenWidth;
        int screenHeight;
    };
    const Case cases[] = {{1, 1, 540, 960},     {32, 32, 540, 960},  {64, 64, 540, 960},
                          {40, 20, 540, 960},   {20, 60, 540, 960},  {64, 64, 1280, 720},
                          {64, 64, 1080, 1920}, {64, 64, 720, 1280}, {100, 40, 1000, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " on " +
                     std::to_string(c.screenWidth) + " x " + std::to_string(c.screenHeight));
        // Set before the picture opens, because the start view is worked out for the screen size
        // found then.
        engine->setScreenSize(c.screenWidth, c.screenHeight);
        openPicture(blankProgress(c.width, c.height));
        const platform::Camera& camera = *platform::Camera::main();
        EXPECT_TRUE(camera.orthographic);
        EXPECT_LT(camera.orthographicSize, 70) << "the start is the tile view";
        // At most 20 tiles across the screen's short side.
        const float tilePixels = camera.pixelsPerUnit();
        // A short side of 540 asks for at least 27 pixels a tile, and 1280 x 720 asks for 36.
        const float readablePixels =
            static_cast<float>(std::min(c.screenWidth, c.screenHeight)) / 20;
        const float w = static_cast<float>(c.width);
        const float h = static_cast<float>(c.height);
        const platform::Vec3 centre = camera.worldToScreen({(w - 1) / 2, (h - 1) / 2, 0});
        // The band's edges are fractions of the screen height counted from the bottom, so they are
        // multiplied by the height before being compared with screen positions.
        const PictureBand band = pictureBandFor(c.screenWidth, c.screenHeight);
        EXPECT_NEAR(centre.x, static_cast<float>(c.screenWidth) / 2, 1);
        EXPECT_NEAR(centre.y, (band.bottom + band.top) / 2 * static_cast<float>(c.screenHeight), 1);
        // Kept as a copy, since the camera reference follows the glide below. The pixels per tile
        // were likewise read before it.
        const float startSize = camera.orthographicSize;

        // Home glides back to the whole picture; a picture that fits readably starts there.
        platform::InputEvents home;
        home.keys.push_back(platform::Key::Home);
        frame(home);
        // Long enough for the glide to come to rest, so the corners below are read from a still
        // camera.
        frames(120);
        // The outer edges of the corner tiles, half a unit beyond their centres. Checking centres
        // alone would let half a tile slip off the screen or under the colour bar.
        const platform::Vec3 lowerLeft = camera.worldToScreen({-0.5f, -0.5f, 0});
        const platform::Vec3 upperRight = camera.worldToScreen({w - 0.5f, h - 0.5f, 0});
        EXPECT_GE(lowerLeft.x, -0.01f);
        EXPECT_LE(upperRight.x, static_cast<float>(c.screenWidth) + 0.01f);
        EXPECT_GE(lowerLeft.y, band.bottom * static_cast<float>(c.screenHeight) - 0.01f);
        EXPECT_LE(upperRight.y, band.top * static_cast<float>(c.screenHeight) + 0.01f);
        // A larger orthographic size shows more of the world. If Home had to zoom out, the start
        // was closer than the whole picture and must sit exactly at the readable limit. Otherwise
        // the start already showed everything, with tiles at least that large.
        if (camera.orthographicSize > startSize + 0.01f) {
            EXPECT_NEAR(tilePixels, readablePixels, 0.01f)
                << "a picture too big to show whole starts as near as keeps it readable";
        } else {
            EXPECT_NEAR(camera.orthographicSize, startSize, 0.01f);
            EXPECT_GE(tilePixels, readablePixels - 0.01f);
        }
    }
}

TEST_F(ReadImageTest, InstructionOverlayShowsOnTheFirstPictureOnly) {
    // Clears the stored flag, so the next picture counts as the first one ever opened. Opening it
    // stores 1, which keeps the overlay hidden for the second picture.
    services->settings().deleteAll();
    const auto allWhite = drawPicture({"..", ".."}, {});
    openPicture(allWhite);
    EXPECT_TRUE(ui().instruction->activeSelf());
    EXPECT_EQ(services->settings().getInt(kInstructionSetting, 0), 1);
    // An all-white picture: no tiles, no colours, no buttons, and the build still finishes.
    EXPECT_TRUE(ui().tiles.empty());
    EXPECT_TRUE(ui().colors.empty());
    EXPECT_FALSE(ui().colorButtons[0]->activeSelf());
    EXPECT_FALSE(ui().loading->activeSelf());

    openPicture(drawPicture({"a"}, {{'a', kRed}}));
    EXPECT_FALSE(ui().instruction->activeSelf());
}

TEST_F(ReadImageTest, LoadingOverlayStaysUntilTheBuildFrame) {
    // As in the menu: the record starts in its own scene, before the colouring scene loads.
    platform::ObjectRef record = engine->createObject("Manager");
    auto& manager = record->addComponent<Manager>();
    const auto picture = drawPicture({"a"}, {{'a', kRed}});
    const auto progress = blankProgress(1, 1);
    // The pictures are handed over before the scene loads, since the build reads them from here
    // once the scene has started.
    OpenPicture& open = openPictureOf(*engine);
    open.coloredImage = platform::Sprite::create(picture, {0, 0, 1, 1}, {0.5f, 0.5f});
    open.grayScaleImage = platform::Sprite::create(progress, {0, 0, 1, 1}, {0.5f, 0.5f});
    frames(1);
    EXPECT_EQ(Manager::o.get(), &manager) << "the first record of a run becomes Manager.o";
    engine->loadScene(1);
    // One frame brings in the scene with the overlay up and no tiles yet, and the next frame
    // builds. Building in the first would leave no frame in which the overlay could be seen.
    frames(1);
    ASSERT_TRUE(GameUi::o);
    EXPECT_TRUE(ui().loading->activeSelf());
    EXPECT_TRUE(ui().tiles.empty());
    frames(1);
    EXPECT_FALSE(ui().loading->activeSelf());
    EXPECT_EQ(ui().tiles.size(), 1u);
    EXPECT_EQ(Manager::o.get(), &manager) << "kept through the scene load";
}

TEST_F(ReadImageTest, AHandOffRecordInAReloadedSceneRemovesItself) {
    openPicture(drawPicture({"a"}, {{'a', kRed}}));
    const platform::Ref<Manager> first = Manager::o;
    platform::ObjectRef newcomer = engine->createObject("Manager");
    newcomer->addComponent<Manager>();
    frames(1);
    // A reference tests false once its object is destroyed, so this shows the newcomer is gone
    // within one frame while the first record stays in place.
    EXPECT_FALSE(newcomer);
    EXPECT_EQ(Manager::o, first);
    EXPECT_TRUE(Manager::o);
}

TEST_F(ReadImageTest, ColoursBeyondTheColourBarJoinTheirNearestEntry) {
    // Sixteen colours far enough apart that none match, then one more near entry 9.
    auto [row, legend] = distinctColourRow(kColourButtonCount);
    legend['z'] = {0.9f, 0, 0, 1};
    // The extra pixel ends the row at x = 16 and is scanned last, when all sixteen entries are
    // taken. It goes to the nearest entry although it lies beyond the match limit.
    row += 'z';
    openPicture(drawPicture({row}, legend));

    EXPECT_EQ(static_cast<int>(ui().colors.size()), kColourButtonCount);
    EXPECT_EQ(static_cast<int>(ui().tiles.size()), kColourButtonCount + 1);
    EXPECT_EQ(tileAt(kColourButtonCount, 0).colorNumber, 9);
    // Index 8 is colour 9: its own tile and the one that joined it.
    EXPECT_EQ(ui().totalTilesOfEachColor[8], 2);
    EXPECT_FALSE(ui().loading->activeSelf());
    const auto& lines = services->log().lines();
    // Exactly one line is wanted, so the message must neither be missing nor repeated.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.find("more colours than the 16 colour buttons") !=
                                       std::string::npos;
                            }),
              1);
}

TEST_F(ReadImageTest, ColourButtonNumbersStayReadable) {
    openPicture(drawPicture({"abcd"}, {{'a', {1, 1, 0.2f, 1}},
                                       {'b', {0.05f, 0.05f, 0.4f, 1}},
                                       {'c', grey8(40)},
                                       {'d', {0.55f, 0.85f, 0.95f, 1}}}));
    // Black on the light yellow and the pale blue, white on the dark blue and the dark grey. The
    // row is scanned from left to right, so button i shows the i-th colour.
    const Color expected[] = {Color::black(), Color::white(), Color::white(), Color::black()};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const platform::SceneObject& button = *ui().colorButtons[i];
        EXPECT_EQ(button.child(0)->component<platform::UiText>().color, expected[i]) << i;
        EXPECT_EQ(button.child(0)->component<platform::UiText>().text, std::to_string(i + 1));
    }
}

}  // namespace
