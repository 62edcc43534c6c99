/*
 * Holds the table of category folders, number offsets and picture counts, and builds image paths
 * from it. Neither path function applies fileOffset: the number passed in goes into the name
 * unchanged.
 */
#pragma once

#include <array>
#include <string>

// Where the game looks for each category's pictures: folders, file-number offsets and counts.
struct CategoryLayout {
    int number;
    const char* colouredFolder;
    const char* greyFolder;
    int fileOffset;
    int pictureCount;
};

inline constexpr std::array<CategoryLayout, 4> kCategoryLayouts = {{
    {1, "Topcoloredimages/", "Topgrayscaleimages/", 0, 300},
    {2, "coloredimages1/", "grayscaleimages1/", 300, 300},
    {3, "coloredimages2/", "grayscaleimages2/", 600, 300},
    {4, "Dailyimages/", "Dailygrayscaleimages/", 0, 241},
}};

inline std::string colouredImageFile(const CategoryLayout& layout, int file) {
    return layout.colouredFolder + std::to_string(file) + ".png";
}

// The number appears twice in grey names: file 301 of category 2 gives
// "grayscaleimages1/301-301.png".
inline std::string greyImageFile(const CategoryLayout& layout, int file) {
    const std::string number = std::to_string(file);
    return layout.greyFolder + number + "-" + number + ".png";
}
