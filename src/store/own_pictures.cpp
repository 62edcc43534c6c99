#include "store/own_pictures.hpp"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>

#include "platform/image/png_codec.hpp"
#include "platform/services/files.hpp"
#include "platform/services/shallow_json.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"
#include "store/picture_files.hpp"

namespace {

// The most tiles a side of an own picture has; a larger number in the index is none the game
// wrote.
constexpr int kMaxDetail = 256;

const Category& mineCategory() {
    return categoryNumbered(kMineCategory);
}

// An image's file in the data folder, as the resources find it there: its resource path without
// the own pictures' folder, and ".png".
std::string imageFileName(const std::string& resourcePath) {
    return resourcePath.substr(std::string_view(kOwnPictureFolder).size()) + ".png";
}

std::optional<int> positiveNumber(std::string_view digits) {
    int value = 0;
    if (digits.empty() || digits.front() == '0') {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size() || value <= 0) {
        return std::nullopt;
    }
    return value;
}

// The picture number a file of an own picture is named after, or nothing for any other name.
std::optional<int> ownNumberOf(const std::string& name) {
    const std::string_view n = name;
    if (n.size() > 9 && n.starts_with("mine-") && n.ends_with(".png")) {
        const std::string_view digits = n.substr(5, n.size() - 9);
        if (const auto number = positiveNumber(digits)) {
            return number;
        }
        const std::size_t dash = digits.find('-');
        if (dash != std::string_view::npos) {
            const auto first = positiveNumber(digits.substr(0, dash));
            const auto second = positiveNumber(digits.substr(dash + 1));
            if (first && first == second) {
                return first;
            }
        }
        return std::nullopt;
    }
    for (const std::string_view suffix : {"mine.png", "mine.order"}) {
        if (n.ends_with(suffix)) {
            return positiveNumber(n.substr(0, n.size() - suffix.size()));
        }
    }
    return std::nullopt;
}

std::filesystem::path inFolder(const platform::Files& files, const std::string& name) {
    return platform::Files::join(files.dataFolder(), name);
}

std::filesystem::path indexPath(const platform::Files& files) {
    return inFolder(files, kOwnPictureIndexName);
}

bool hasImages(const platform::Files& files, int number) {
    return files.exists(ownColouredImagePath(files, number)) &&
           files.exists(ownGreyImagePath(files, number));
}

// What the index holds: the pictures, newest first, and the highest number ever given, so that
// a deleted picture's number is not given again.
struct Index {
    std::vector<OwnPicture> pictures;
    int lastNumber = 0;
};

// Throws when the bytes are not an index the game wrote.
Index parseIndex(const std::vector<std::uint8_t>& bytes) {
    const nlohmann::json document = platform::parseShallowJson(bytes);
    if (!document.is_object() || !document.contains("pictures") ||
        !document["pictures"].is_array() || !document.contains("lastNumber") ||
        !document["lastNumber"].is_number_integer()) {
        throw std::runtime_error("it is not an object with a list of pictures and a last number");
    }
    Index index{{}, document["lastNumber"].get<int>()};
    std::vector<OwnPicture>& pictures = index.pictures;
    std::set<int> numbers;
    for (const nlohmann::json& entry : document["pictures"]) {
        if (!entry.is_object() || !entry.contains("number") || !entry.contains("detail") ||
            !entry.contains("source") || !entry["number"].is_number_integer() ||
            !entry["detail"].is_number_integer() || !entry["source"].is_string()) {
            throw std::runtime_error("an entry is not a picture: " + platform::jsonExcerpt(entry));
        }
        const OwnPicture picture{entry["number"].get<int>(), entry["detail"].get<int>(),
                                 entry["source"].get<std::string>()};
        if (picture.number <= 0 || picture.detail <= 0 || picture.detail > kMaxDetail ||
            !numbers.insert(picture.number).second) {
            throw std::runtime_error("an entry is not a picture: " + platform::jsonExcerpt(entry));
        }
        pictures.push_back(picture);
        index.lastNumber = std::max(index.lastNumber, picture.number);
    }
    std::sort(pictures.begin(), pictures.end(),
              [](const OwnPicture& a, const OwnPicture& b) { return a.number > b.number; });
    return index;
}

std::vector<std::uint8_t> encodeIndex(const Index& index) {
    nlohmann::json list = nlohmann::json::array();
    for (const OwnPicture& picture : index.pictures) {
        list.push_back({{"number", picture.number},
                        {"detail", picture.detail},
                        {"source", picture.sourceName}});
    }
    // A source name that is not UTF-8 (a file name is any bytes) is written with U+FFFD.
    const std::string text =
        nlohmann::json{{"lastNumber", index.lastNumber}, {"pictures", list}}.dump(
            2, ' ', false, nlohmann::json::error_handler_t::replace) +
        "\n";
    return {text.begin(), text.end()};
}

void writeIndex(platform::Files& files, const Index& index) {
    files.writeAllBytes(indexPath(files), encodeIndex(index));
}

// Every pair of images in the folder as a picture without its source name, newest first.
std::vector<OwnPicture> picturesFromPairs(const platform::Files& files) {
    std::set<int> numbers;
    for (const std::string& name : files.listDataFolder()) {
        if (const auto number = ownNumberOf(name); number && hasImages(files, *number)) {
            numbers.insert(*number);
        }
    }
    std::vector<OwnPicture> pictures;
    for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
        try {
            const platform::PngSize size =
                platform::readPngSize(files.readAllBytes(ownColouredImagePath(files, *it)));
            const int detail = std::max(size.width, size.height);
            if (detail <= kMaxDetail) {
                pictures.push_back({*it, detail, ""});
            }
        } catch (const std::exception&) {
            // An image that does not read is no picture to offer.
        }
    }
    return pictures;
}

int highestNumberInFolder(const platform::Files& files) {
    int highest = 0;
    for (const std::string& name : files.listDataFolder()) {
        highest = std::max(highest, ownNumberOf(name).value_or(0));
    }
    return highest;
}

void removePictureFiles(platform::Files& files, int number) {
    files.removeFile(ownSaveFilePath(files, number));
    files.removeFile(ownColouringOrderPath(files, number));
    files.removeFile(ownGreyImagePath(files, number));
    files.removeFile(ownColouredImagePath(files, number));
}

// Removes what a store or a delete cut short left behind: files of pictures the index does not
// list.
void removeUnlisted(platform::Files& files, const std::vector<OwnPicture>& pictures) {
    std::set<int> left;
    for (const std::string& name : files.listDataFolder()) {
        if (const auto number = ownNumberOf(name)) {
            left.insert(*number);
        }
    }
    for (const OwnPicture& picture : pictures) {
        left.erase(picture.number);
    }
    for (const int number : left) {
        try {
            removePictureFiles(files, number);
        } catch (const platform::FileError&) {
            // Stays under a number no index lists; stores number past it.
        }
    }
}

}  // namespace

std::filesystem::path ownColouredImagePath(const platform::Files& files, int number) {
    return inFolder(files, imageFileName(colouredImagePath(mineCategory(), number)));
}

std::filesystem::path ownGreyImagePath(const platform::Files& files, int number) {
    return inFolder(files, imageFileName(greyImagePath(mineCategory(), number)));
}

std::filesystem::path ownSaveFilePath(const platform::Files& files, int number) {
    return saveFilePath(files, mineCategory(), number);
}

std::filesystem::path ownColouringOrderPath(const platform::Files& files, int number) {
    return colouringOrderPath(files, mineCategory(), number);
}

namespace {

// The index, rebuilt from the pairs (one log line) when it does not read. Entries whose images
// are gone are left out.
Index readIndex(platform::Files& files) {
    const std::filesystem::path path = indexPath(files);
    if (!files.exists(path)) {
        // Images without an index are a store cut short before it counted: not pictures yet.
        return {};
    }
    Index index;
    try {
        index = parseIndex(files.readAllBytes(path));
    } catch (const std::exception& error) {
        index.pictures = picturesFromPairs(files);
        index.lastNumber = highestNumberInFolder(files);
        files.log().write("own pictures' index " + path.string() + " does not read (" +
                          error.what() + "): rebuilt from the " +
                          std::to_string(index.pictures.size()) + " stored pictures");
        try {
            writeIndex(files, index);
        } catch (const platform::FileError&) {
            // Rebuilt again at the next look; the pictures are all there meanwhile.
        }
        return index;
    }
    std::erase_if(index.pictures, [&files](const OwnPicture& picture) {
        return !hasImages(files, picture.number);
    });
    return index;
}

}  // namespace

std::vector<OwnPicture> ownPicturesNewestFirst(platform::Files& files) {
    return readIndex(files).pictures;
}

OwnPicture storeOwnPicture(platform::Files& files, const std::vector<std::uint8_t>& colouredPng,
                           const std::vector<std::uint8_t>& greyPng, int detail,
                           const std::string& sourceName) {
    Index index = readIndex(files);
    const int number = std::max(index.lastNumber, highestNumberInFolder(files)) + 1;
    removeUnlisted(files, index.pictures);
    const OwnPicture stored{number, detail, sourceName};
    index.pictures.insert(index.pictures.begin(), stored);
    index.lastNumber = number;
    try {
        files.writeAllBytes(ownColouredImagePath(files, number), colouredPng);
        files.writeAllBytes(ownGreyImagePath(files, number), greyPng);
        writeIndex(files, index);
    } catch (const platform::FileError&) {
        try {
            removePictureFiles(files, number);
        } catch (const platform::FileError&) {
            // Left over under a number no index lists; the next store numbers past it.
        }
        throw;
    }
    return stored;
}

bool deleteOwnPicture(platform::Files& files, int number) {
    Index index = readIndex(files);
    const auto gone = std::find_if(index.pictures.begin(), index.pictures.end(),
                                   [number](const OwnPicture& p) { return p.number == number; });
    if (gone == index.pictures.end()) {
        return false;
    }
    index.pictures.erase(gone);
    writeIndex(files, index);
    removePictureFiles(files, number);
    return true;
}
