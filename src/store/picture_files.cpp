/*
 * Names are built purely from a category's fields and a number; only saveFilePath needs the
 * platform, for the data folder. The functions taking f use it as given, so the range check
 * happens in fileNumber alone.
 */
#include "store/picture_files.hpp"

#include "platform/core/errors.hpp"
#include "platform/services/files.hpp"

// Own pictures are refused before the range check, since a place in the catalogue says nothing
// about their numbers.
int fileNumber(const Category& category, int n) {
    if (category.own) {
        throw platform::IndexOutOfRangeError(
            "own pictures are named by their own numbers, not by "
            "their place in the catalogue");
    }
    if (n < 0 || n >= category.pictureCount) {
        throw platform::IndexOutOfRangeError(
            "category " + std::to_string(category.number) + " has no picture " + std::to_string(n) +
            "; its pictures are 0 to " + std::to_string(category.pictureCount - 1));
    }
    // With an offset of 100, place 0 gives file 100.
    return n + category.numberOffset;
}

std::string colouredImagePath(const Category& category, int f) {
    return category.colouredFolder + std::to_string(f);
}

std::string greyImagePath(const Category& category, int f) {
    return category.greyFolder + std::to_string(f) + "-" + std::to_string(f);
}

std::string saveFileName(const Category& category, int f) {
    return std::to_string(f) + category.saveSuffix;
}

std::filesystem::path saveFilePath(const platform::Files& files, const Category& category, int f) {
    return platform::Files::join(files.dataFolder(), saveFileName(category, f));
}
