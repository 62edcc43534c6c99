/*
 * Holds the fixed category records and picks one by number or by the menu's flags. Both flag
 * searches walk an order of numbers and look up the first one set. The records are static, so the
 * references and pointers handed out stay valid while the program runs.
 */
#include "store/category.hpp"

#include <string>

#include "platform/core/errors.hpp"

const std::array<Category, kCategoryCount>& categories() {
    // Entry i must hold number i + 1, as the lookup relies on position. Offsets keep file numbers
    // apart: picture 5 of category 2 is file 305. Category 4 shares offset 0 with category 1, so
    // its suffix keeps the save names distinct: "230newdaily.png" beside "230.png".
    static const std::array<Category, kCategoryCount> table{{
        {1, "Images", "Topcoloredimages/", "Topgrayscaleimages/", 0, ".png", 300},
        {2, "animals", "coloredimages1/", "grayscaleimages1/", 300, ".png", 300},
        {3, "flowers", "coloredimages2/", "grayscaleimages2/", 600, ".png", 300},
        {4, "daily", "Dailyimages/", "Dailygrayscaleimages/", 0, "newdaily.png", 241},
    }};
    return table;
}

const Category& categoryNumbered(int number) {
    // No batches: the own pictures are read again whenever they are shown. As many of them as
    // a category's sprite arrays hold.
    static const Category mine{kMineCategory, nullptr, "Mine/mine-", "Mine/mine-", 0,
                               "mine.png",    300,     true};
    // Tested before the range check, which would reject 5 because only the four table entries
    // count there.
    if (number == kMineCategory) {
        return mine;
    }
    if (number < 1 || number > kCategoryCount) {
        throw platform::IndexOutOfRangeError("there is no category " + std::to_string(number) +
                                             "; categories are numbered 1 to 5");
    }
    return categories()[static_cast<std::size_t>(number - 1)];
}

namespace {

const Category* firstSet(CategoryFlags flags, const std::array<int, kMenuCategoryCount>& order) {
    for (const int number : order) {
        if (flags.isSet(number)) {
            return &categoryNumbered(number);
        }
    }
    return nullptr;
}

}  // namespace

// Differs from the launch only when several flags are set: with one and two both set, this gives
// category 2 and the launch category 1.
const Category* categoryForSaving(CategoryFlags flags) {
    return firstSet(flags, {2, 1, 3, 4, 5});
}

const Category* categoryForLaunch(CategoryFlags flags) {
    return firstSet(flags, {1, 2, 3, 4, 5});
}
