/*
 * Pins down the names that tie a picture to its files, and the addresses of the store pages. A
 * category and a place in it give a file number, and from that number follow the image paths and
 * the save file. Further tests compare the names of own pictures with those their store uses,
 * check which category wins when several flags are set, and check how addresses are escaped.
 * Existing saves are found by these names, so a changed expectation here means that players' files
 * are no longer found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "platform/core/errors.hpp"
#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"
#include "store/own_pictures.hpp"
#include "store/picture_files.hpp"
#include "store/store_pages.hpp"
#include "support/temp_folder.hpp"

namespace {

// One picture and all the names expected for it. n is the place within the category and fileNumber
// the number used in names. The image paths are resource names without an extension, while the
// save file has its .png.
struct NamingCase {
    int category;
    int n;
    int fileNumber;
    std::string coloured;
    std::string grey;
    std::string saveFile;
};

// Failure messages name the case instead of dumping its bytes.
void PrintTo(const NamingCase& c, std::ostream* out) {
    *out << "category " << c.category << ", picture " << c.n;
}

class PictureFilesTest : public ::testing::TestWithParam<NamingCase> {};

TEST_P(PictureFilesTest, NumbersAndNamesFollowTheCategory) {
    const NamingCase& c = GetParam();
    const Category& category = categoryNumbered(c.category);
    // The computed number, not the expected one, goes into the calls below, so a wrong number
    // makes the name checks fail as well.
    const int f = fileNumber(category, c.n);
    EXPECT_EQ(f, c.fileNumber);
    EXPECT_EQ(colouredImagePath(category, f), c.coloured);
    EXPECT_EQ(greyImagePath(category, f), c.grey);
    EXPECT_EQ(saveFileName(category, f), c.saveFile);
}

// Category 2 adds 300 to the place and category 3 adds 600, so 100 becomes 400 and 105 becomes
// 705. Categories 1 and 4 add nothing. Places 0 and 299 are the ends of a category of 300.
INSTANTIATE_TEST_SUITE_P(
    Categories, PictureFilesTest,
    ::testing::Values(
        NamingCase{1, 17, 17, "Topcoloredimages/17", "Topgrayscaleimages/17-17", "17.png"},
        NamingCase{2, 100, 400, "coloredimages1/400", "grayscaleimages1/400-400", "400.png"},
        NamingCase{3, 105, 705, "coloredimages2/705", "grayscaleimages2/705-705", "705.png"},
        NamingCase{4, 230, 230, "Dailyimages/230", "Dailygrayscaleimages/230-230",
                   "230newdaily.png"},
        // Categories 1 and 4 share file numbers; their save files differ by suffix.
        NamingCase{1, 5, 5, "Topcoloredimages/5", "Topgrayscaleimages/5-5", "5.png"},
        NamingCase{4, 5, 5, "Dailyimages/5", "Dailygrayscaleimages/5-5", "5newdaily.png"},
        NamingCase{1, 0, 0, "Topcoloredimages/0", "Topgrayscaleimages/0-0", "0.png"},
        NamingCase{3, 299, 899, "coloredimages2/899", "grayscaleimages2/899-899", "899.png"}),
    [](const ::testing::TestParamInfo<NamingCase>& info) {
        // Test names must be unique and may hold only letters and digits here, so the category and
        // place are joined without separators, as in Category1Picture17. A repeated pair of the
        // two would clash.
        return "Category" + std::to_string(info.param.category) + "Picture" +
               std::to_string(info.param.n);
    });

TEST(CategoryTest, PictureNumbersOutsideTheCategoryAreRefused) {
    struct Case {
        int category;
        int n;
    };
    // Categories 1 and 2 hold places 0 to 299 and category 4 holds 0 to 240. Without the upper
    // check, place 300 of category 1 would get number 300, which belongs to the first picture of
    // category 2.
    for (const Case c : {Case{1, -1}, Case{1, 300}, Case{2, 300}, Case{4, 241}}) {
        EXPECT_THROW(fileNumber(categoryNumbered(c.category), c.n), platform::IndexOutOfRangeError)
            << "category " << c.category << ", picture " << c.n;
    }
    EXPECT_EQ(fileNumber(categoryNumbered(4), 240), 240);
    EXPECT_THROW(categoryNumbered(0), platform::IndexOutOfRangeError);
    EXPECT_THROW(categoryNumbered(6), platform::IndexOutOfRangeError);
    // Own pictures are named by their own numbers, never by their place in the catalogue.
    EXPECT_TRUE(categoryNumbered(kMineCategory).own);
    // Even place 0 is refused, so callers must take an own picture's number from its store and
    // must not pass it through fileNumber.
    EXPECT_THROW(fileNumber(categoryNumbered(kMineCategory), 0), platform::IndexOutOfRangeError);
}

// The Mine category names an own picture's images (through the resources' data-folder prefix),
// save file and order file exactly as the store of own pictures keeps them.
TEST(CategoryTest, OwnPicturesAreNamedAsTheirStoreKeepsThem) {
    const std::filesystem::path folder = makeTempFolder("tilepaint-own-names");
    platform::Log log(false);
    const platform::Files files(folder, log);
    const Category& mine = categoryNumbered(kMineCategory);
    const std::string prefix = kOwnPictureFolder;
    for (const int number : {1, 17, 230}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(colouredImagePath(mine, number).substr(0, prefix.size()), prefix);
        // Resource paths start with the data-folder prefix and have no extension. The prefix is
        // cut off and .png added before comparing with the bare file name on disk.
        EXPECT_EQ(colouredImagePath(mine, number).substr(prefix.size()) + ".png",
                  ownColouredImagePath(files, number).filename().string());
        EXPECT_EQ(greyImagePath(mine, number).substr(prefix.size()) + ".png",
                  ownGreyImagePath(files, number).filename().string());
        EXPECT_EQ(saveFilePath(files, mine, number), ownSaveFilePath(files, number));
        EXPECT_EQ(colouringOrderPath(files, mine, number), ownColouringOrderPath(files, number));
    }
    // makeTempFolder returns a plain path here, so nothing else in this test removes the folder.
    std::filesystem::remove_all(folder);
}

TEST(CategoryTest, CategoriesHoldAllPicturesOfTheCatalogue) {
    int pictures = 0;
    for (const Category& category : categories()) {
        pictures += category.pictureCount;
    }
    // Three categories of 300 and one of 241 make 1141; the Mine category adds nothing to the
    // catalogue.
    EXPECT_EQ(pictures, 1141);
}

TEST(CategoryTest, FlagOrderDecidesOnlyWhenSeveralFlagsAreSet) {
    struct Case {
        CategoryFlags flags;
        int saving;  // 0: none
        int launch;
    };
    const Case cases[] = {
        {{}, 0, 0},
        {{.one = true}, 1, 1},
        {{.two = true}, 2, 2},
        {{.three = true}, 3, 3},
        {{.four = true}, 4, 4},
        {{.one = true, .two = true}, 2, 1},
        {{.three = true, .four = true}, 3, 3},
        {{.one = true, .four = true}, 1, 1},
    };
    // Turns the returned pointer into a number, with 0 for null, which is what both functions give
    // when no flag is set.
    auto number = [](const Category* category) { return category ? category->number : 0; };
    // With flags one and two both set, saving picks category 2 but launch picks category 1, so the
    // two functions cannot stand in for each other. In the other mixed cases they agree.
    for (const Case& c : cases) {
        EXPECT_EQ(number(categoryForSaving(c.flags)), c.saving);
        EXPECT_EQ(number(categoryForLaunch(c.flags)), c.launch);
    }
}

// A raw & would start a second query value, so it must become %26; the space becomes %20 and the
// slash %2F. Dots, underscores, hyphens, letters and digits stay as they are.
TEST(StorePagesTest, StorePagesAreSecureAddressesWithOneQueryValue) {
    EXPECT_EQ(storeUrl("store.example", "/store/apps/developer", "Tile Paint & Co/2"),
              "https://store.example/store/apps/developer?id=Tile%20Paint%20%26%20Co%2F2");
    EXPECT_EQ(storeUrl("store.example", "/store/apps/details", "com.example.game_2-b"),
              "https://store.example/store/apps/details?id=com.example.game_2-b");

    // The expected text joins the build's host and id just as they stand, with no escaping
    // applied. The std::string in front is needed because two string literals cannot be added with
    // +.
    EXPECT_EQ(storePageUrl(StorePage::GameDetails),
              std::string("https://") + TILEPAINT_STORE_HOST +
                  "/store/apps/details?id=" + TILEPAINT_PACKAGE_ID);
    EXPECT_EQ(storePageUrl(StorePage::MenuRateTarget),
              std::string("https://") + TILEPAINT_STORE_HOST +
                  "/store/apps/details?id=" + TILEPAINT_MENU_RATE_ID);
    EXPECT_EQ(storePageUrl(StorePage::PublisherGames),
              std::string("https://") + TILEPAINT_STORE_HOST +
                  "/store/apps/developer?id=" + TILEPAINT_PUBLISHER_ID);
    EXPECT_NE(storePageUrl(StorePage::MenuRateTarget), storePageUrl(StorePage::GameDetails))
        << "the menu's rate control opens another app's page";
}

}  // namespace
