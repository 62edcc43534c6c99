#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class Files;
}

// The player's own pictures, made from their photos, in the data folder. Each is a pair of
// images in the built-in pictures' format (coloured "mine-17.png", grey start image
// "mine-17-17.png"), with its progress beside it as the built-in pictures' is ("17mine.png",
// "17mine.order"). The index "mine.json" lists every stored picture; a picture counts as stored
// once the index names it, so writing both images first and the index last leaves, at every
// point a kill or a full disk can cut it, either the old set or the new one.
struct OwnPicture {
    int number = 0;          // 1, 2, ...: a deleted one's number is not given again
    int detail = 0;          // tiles on the long side
    std::string sourceName;  // the photo's file name, without its folder
    bool operator==(const OwnPicture&) const = default;
};

inline constexpr const char* kOwnPictureIndexName = "mine.json";

// Every stored picture, the newest first. An index that does not read is rebuilt from the
// image pairs in the data folder (their detail from the image size, no source name) and written
// again, with one log line; a pair missing an image is left out, and so is an entry whose
// images are gone.
std::vector<OwnPicture> ownPicturesNewestFirst(platform::Files& files);

std::filesystem::path ownColouredImagePath(const platform::Files& files, int number);
std::filesystem::path ownGreyImagePath(const platform::Files& files, int number);
std::filesystem::path ownSaveFilePath(const platform::Files& files, int number);
std::filesystem::path ownColouringOrderPath(const platform::Files& files, int number);

// Stores a new picture from the encoded PNGs of its two images and returns it, numbered past
// every picture whose files are in the folder. Throws platform::FileError when a write fails;
// the index then still lists what it listed before.
OwnPicture storeOwnPicture(platform::Files& files, const std::vector<std::uint8_t>& colouredPng,
                           const std::vector<std::uint8_t>& greyPng, int detail,
                           const std::string& sourceName);

// Takes the picture out of the index (written atomically) and then removes its images, its save
// file and its order file. False when the index does not list it. Throws platform::FileError
// when the index cannot be written; the picture is then left as it was.
bool deleteOwnPicture(platform::Files& files, int number);
