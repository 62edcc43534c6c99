#pragma once

#include <array>

// One of the catalogue's four groups of pictures, numbered 1 to 4, with everything that is
// named after it.
struct Category {
    int number;                  // 1 to 4
    const char* batchKey;        // stored setting holding the category's batch state
    const char* colouredFolder;  // built-in coloured images, ends with "/"
    const char* greyFolder;      // built-in grey start images, ends with "/"
    int numberOffset;            // file number = picture number + this
    const char* saveSuffix;      // save file name = file number + this
    int pictureCount;            // picture numbers run from 0 to pictureCount - 1
};

inline constexpr int kCategoryCount = 4;

const std::array<Category, kCategoryCount>& categories();

// Throws IndexOutOfRangeError for a number outside 1 to 4.
const Category& categoryNumbered(int number);

// The menu's four category flags; exactly one is set while the menu runs.
struct CategoryFlags {
    bool one = false;
    bool two = false;
    bool three = false;
    bool four = false;
};

// The first set flag decides, or nullptr when none is set. The savers and the launch ask in
// different orders; with exactly one flag set they agree.
const Category* categoryForSaving(CategoryFlags flags);  // two, one, three, four
const Category* categoryForLaunch(CategoryFlags flags);  // one, two, three, four
