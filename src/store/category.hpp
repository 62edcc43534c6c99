#pragma once

#include <array>

// One of the catalogue's groups of pictures, with everything that is named after it: the four
// built-in categories, numbered 1 to 4, and the player's own pictures, "Mine", number 5.
struct Category {
    int number;                  // 1 to 5
    const char* batchKey;        // stored setting holding the category's batch state, if any
    const char* colouredFolder;  // coloured images: the resource path before the file number
    const char* greyFolder;      // grey start images: the resource path before "f-f"
    int numberOffset;            // file number = picture number + this
    const char* saveSuffix;      // save file name = file number + this
    int pictureCount;            // picture numbers run from 0 to pictureCount - 1 (at most)
    // Own pictures: their images are in the data folder, under kOwnPictureFolder among the
    // resources, and each one's file number is its own number, not picture number + offset.
    bool own = false;
};

// The built-in categories, 1 to 4.
inline constexpr int kCategoryCount = 4;
// The player's own pictures, after the built-in ones.
inline constexpr int kMineCategory = 5;
// Every category the menu shows.
inline constexpr int kMenuCategoryCount = 5;
// Where the resources find the own pictures' images: the data folder.
inline constexpr const char* kOwnPictureFolder = "Mine/";

const std::array<Category, kCategoryCount>& categories();

// Throws IndexOutOfRangeError for a number outside 1 to 5.
const Category& categoryNumbered(int number);

// The menu's category flags; exactly one is set while the menu runs.
struct CategoryFlags {
    bool one = false;
    bool two = false;
    bool three = false;
    bool four = false;
    bool mine = false;

    // Whether category c (1 to 5) is set.
    bool isSet(int c) const {
        return std::array{one, two, three, four, mine}.at(static_cast<std::size_t>(c - 1));
    }
};

// The first set flag decides, or nullptr when none is set. The savers and the launch ask in
// different orders; with exactly one flag set they agree.
const Category* categoryForSaving(CategoryFlags flags);  // two, one, three, four, mine
const Category* categoryForLaunch(CategoryFlags flags);  // one, two, three, four, mine
