#pragma once

#include <filesystem>
#include <string>

#include "store/category.hpp"

namespace platform {
class Files;
}

// How a picture's number becomes the names of its built-in images and its save file. Numbers
// are written in decimal without sign, leading zeros or separators.

// n + the category's offset. Throws IndexOutOfRangeError for a picture number outside the
// category.
int fileNumber(const Category& category, int n);

// Resource paths of file number f: "Topcoloredimages/17" and "Topgrayscaleimages/17-17".
std::string colouredImagePath(const Category& category, int f);
std::string greyImagePath(const Category& category, int f);

// "17.png", "230newdaily.png": directly in the app's private data folder.
std::string saveFileName(const Category& category, int f);
std::filesystem::path saveFilePath(const platform::Files& files, const Category& category, int f);
