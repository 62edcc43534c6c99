/*
 * Stores pictures through the public functions, then changes the files behind the store's back and
 * checks what the next listing, store or delete makes of them. A picture counts only when the
 * index names it and both its images exist. The log is a second witness: rebuilding the index adds
 * one line, while ordinary work adds none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image/indexed_png.hpp"
#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "store/own_pictures.hpp"
#include "support/photo_fixtures.hpp"
#include "support/temp_folder.hpp"

// The player's own pictures in a real data folder: stored, listed newest first, deleted with
// every file of theirs, and an index that does not read rebuilt from the pairs.

namespace {

namespace fs = std::filesystem;

// An opaque RGB picture of the size, for the store to keep.
std::vector<std::uint8_t> picturePng(int width, int height) {
    platform::PixelBuffer rgb;
    rgb.width = width;
    rgb.height = height;
    rgb.channels = 3;
    // The cast comes first so that the whole product is computed as size_t. A 64 x 32 picture gets
    // 6144 bytes, all 40, and so has a single colour, which fits any palette.
    rgb.bytes.assign(static_cast<std::size_t>(width) * height * 3, 40);
    return platform::encodeIndexedPng(rgb);
}

std::vector<int> numbersOf(const std::vector<OwnPicture>& pictures) {
    std::vector<int> numbers;
    for (const OwnPicture& picture : pictures) {
        numbers.push_back(picture.number);
    }
    return numbers;
}

class OwnPicturesTest : public ::testing::Test {
protected:
    OwnPicturesTest() : files_(folder_.path(), log_) {}

    // The width is the detail and the height half of it, so a detail of 32 gives 32 x 16 images.
    // The rebuild test relies on this: it expects the 32 back when only the images are left to
    // tell it.
    OwnPicture store(int detail, const std::string& source) {
        return storeOwnPicture(files_, picturePng(detail, detail / 2),
                               picturePng(detail, detail / 2), detail, source);
    }
    bool present(const std::string& name) const { return fs::exists(folder_.path() / name); }

    // The order of these members matters: files_ is built from the folder's path and the log, so
    // both must be declared before it.
    TempFolder folder_{"tilepaint-own-pictures"};
    platform::Log log_{false};
    platform::Files files_;
};

TEST_F(OwnPicturesTest, StoredPicturesAreListedNewestFirst) {
    EXPECT_EQ(ownPicturesNewestFirst(files_), std::vector<OwnPicture>{});
    EXPECT_EQ(store(64, "cat.jpg"), (OwnPicture{1, 64, "cat.jpg"}));
    EXPECT_EQ(store(32, "dog.png"), (OwnPicture{2, 32, "dog.png"}));
    EXPECT_EQ(store(128, "sea.webp"), (OwnPicture{3, 128, "sea.webp"}));
    EXPECT_EQ(
        ownPicturesNewestFirst(files_),
        (std::vector<OwnPicture>{{3, 128, "sea.webp"}, {2, 32, "dog.png"}, {1, 64, "cat.jpg"}}));
    for (const char* name :
         {"mine-1.png", "mine-1-1.png", "mine-3.png", "mine-3-3.png", "mine.json"}) {
        EXPECT_TRUE(present(name)) << name;
    }
    // Nothing has been painted in picture 3, so only the names are compared here. Progress files
    // carry the number in front, images carry it behind.
    EXPECT_EQ(ownSaveFilePath(files_, 3), folder_.path() / "3mine.png");
    EXPECT_EQ(ownColouringOrderPath(files_, 3), folder_.path() / "3mine.order");
    EXPECT_EQ(ownColouredImagePath(files_, 3), folder_.path() / "mine-3.png");
    EXPECT_EQ(ownGreyImagePath(files_, 3), folder_.path() / "mine-3-3.png");
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(OwnPicturesTest, DeletingRemovesThePairItsSaveAndItsOrderAndItsNumberIsNotGivenAgain) {
    store(64, "a.png");
    store(64, "b.png");
    // Progress of picture 2, as the colouring scene saves it.
    writeBytes(ownSaveFilePath(files_, 2), picturePng(64, 32));
    writeBytes(ownColouringOrderPath(files_, 2), {1, 2, 3});
    EXPECT_TRUE(deleteOwnPicture(files_, 2));
    for (const char* name : {"mine-2.png", "mine-2-2.png", "2mine.png", "2mine.order"}) {
        EXPECT_FALSE(present(name)) << name;
    }
    EXPECT_TRUE(present("mine-1.png"));
    EXPECT_EQ(numbersOf(ownPicturesNewestFirst(files_)), std::vector<int>{1});
    // Deleting twice, or deleting a number that was never given, is answered with false and not
    // with an exception.
    EXPECT_FALSE(deleteOwnPicture(files_, 2));
    EXPECT_FALSE(deleteOwnPicture(files_, 7));
    // Picture 1 is the highest one left, yet the next number is 3 and not 2, so the store must
    // remember the last number it gave and cannot derive it from the list.
    EXPECT_EQ(store(48, "c.png").number, 3);
}

TEST_F(OwnPicturesTest, AnIndexThatDoesNotReadIsRebuiltFromThePairsWithOneLogLine) {
    store(64, "a.png");
    store(32, "b.png");
    store(48, "c.png");
    fs::remove(folder_.path() / "mine-3-3.png");  // a pair without its grey image is no picture
    // In order: text cut short, an array where an object belongs, an entry without its detail and
    // source, one number used twice, a negative number, and an entry whose number exceeds
    // lastNumber and whose detail is 9999. Each is reason enough to rebuild the whole index.
    const std::vector<std::string> brokenIndexes{
        "{\"pictures\": [",
        "[1, 2, 3]",
        "{\"lastNumber\": 3, \"pictures\": [{\"number\": 1}]}",
        "{\"lastNumber\": 3, \"pictures\": [{\"number\": 1, \"detail\": 64, \"source\": \"a\"},"
        " {\"number\": 1, \"detail\": 64, \"source\": \"b\"}]}",
        "{\"lastNumber\": 3, \"pictures\": [{\"number\": -4, \"detail\": 64, \"source\": \"a\"}]}",
        "{\"lastNumber\": 3, \"pictures\": [{\"number\": 4, \"detail\": 9999, \"source\": \"a\"}]}",
    };
    for (const std::string& broken : brokenIndexes) {
        SCOPED_TRACE(broken);
        writeBytes(folder_.path() / "mine.json", {broken.begin(), broken.end()});
        const std::size_t linesBefore = log_.lines().size();
        // Numbers and details can be recovered from the pairs, but the source names lived only in
        // the index and come back empty.
        EXPECT_EQ(ownPicturesNewestFirst(files_),
                  (std::vector<OwnPicture>{{2, 32, ""}, {1, 64, ""}}));
        // This has to stop the test on failure, because the next check reads the last log line.
        ASSERT_EQ(log_.lines().size(), linesBefore + 1);
        EXPECT_NE(log_.lines().back().find("rebuilt from the 2 stored pictures"), std::string::npos)
            << log_.lines().back();
        // Written again: the next look reads it without a word.
        EXPECT_EQ(numbersOf(ownPicturesNewestFirst(files_)), (std::vector<int>{2, 1}));
        EXPECT_EQ(log_.lines().size(), linesBefore + 1);
    }
}

TEST_F(OwnPicturesTest, WhatAStoreCutShortLeftIsClearedAndNumberedPast) {
    store(64, "a.png");
    // A store killed after its images, before the index named them.
    writeBytes(folder_.path() / "mine-5.png", picturePng(64, 32));
    writeBytes(folder_.path() / "mine-5-5.png", picturePng(64, 32));
    writeBytes(folder_.path() / "5mine.png", picturePng(64, 32));
    // Pair 5 is complete on disk, but the index is readable and does not name it, so it is not
    // listed.
    EXPECT_EQ(numbersOf(ownPicturesNewestFirst(files_)), std::vector<int>{1});
    // The index knows only number 1, yet the new picture gets 6, one past the leftover 5. The same
    // call clears the leftovers, including the save file.
    EXPECT_EQ(store(64, "b.png").number, 6);
    for (const char* name : {"mine-5.png", "mine-5-5.png", "5mine.png"}) {
        EXPECT_FALSE(present(name)) << name;
    }
    // Images without any index are not pictures yet.
    fs::remove(folder_.path() / "mine.json");
    // Pairs 1 and 6 are still on disk here. A missing index therefore means no pictures, unlike a
    // damaged one, which is rebuilt from the pairs.
    EXPECT_EQ(ownPicturesNewestFirst(files_), std::vector<OwnPicture>{});
}

TEST_F(OwnPicturesTest, AnEntryWhoseImagesAreGoneIsNotListed) {
    store(64, "a.png");
    store(64, "b.png");
    // Only the coloured image goes; the grey one stays, and half a pair is not listed. The empty
    // log shows that this does not count as a damaged index.
    fs::remove(folder_.path() / "mine-1.png");
    EXPECT_EQ(numbersOf(ownPicturesNewestFirst(files_)), std::vector<int>{2});
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(OwnPicturesTest, ASourceNameThatIsNotUtf8IsKeptReadable) {
    // The byte e9 on its own is not valid UTF-8, which JSON text has to be. It comes back as ef bf
    // bd, the replacement character U+FFFD, and the rest of the name is untouched.
    store(64, std::string("caf\xe9.jpg"));
    const std::vector<OwnPicture> pictures = ownPicturesNewestFirst(files_);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].sourceName, "caf\xef\xbf\xbd.jpg");
    EXPECT_TRUE(log_.lines().empty());
}

}  // namespace
