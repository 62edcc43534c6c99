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
// category, and for the own pictures, whose file numbers are their own numbers.
int fileNumber(const Category& category, int n);

// Resource paths of file number f: "Topcoloredimages/17" and "Topgrayscaleimages/17-17"; for an
// own picture "Mine/mine-17" and "Mine/mine-17-17", its files in the data folder.
std::string colouredImagePath(const Category& category, int f);
std::string greyImagePath(const Category& category, int f);

// "17.png", "230newdaily.png": directly in the app's private data folder.
std::string saveFileName(const Category& category, int f);
std::filesystem::path saveFilePath(const platform::Files& files, const Category& category, int f);
