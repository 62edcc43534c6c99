/*
 * Plays the game through a child process and then judges what it left on disk. Each move sends
 * script lines ending in a dump command, waits for the JSON snapshot to appear as a file and picks
 * the next click or tap from it. A picture has to be open, by way of openPicture or
 * waitForPicture, before colourTiles can choose from its tiles. colouredTiles and openSaveFileName
 * turn a snapshot into what a save file should hold, and checkDataFolder holds the folder against
 * that and against the start images.
 */
#include "support/game_driver.hpp"

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <thread>
#include <utility>

#include "platform/image/png_codec.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/stored_settings.hpp"
#include "store/category.hpp"
#include "store/colouring_order.hpp"
#include "store/picture_files.hpp"

namespace {

// Indexed by category number less one, so category 1 is Popular and category 4 is Daily. The text
// is the last part of the click path in openPicture.
constexpr std::array<const char*, kCategoryCount> kCategoryButtons{"Popular", "Animals", "Food",
                                                                   "Daily"};
// The reference canvas's width in pixels at the default screen size.
constexpr float kScreenWidth = 540;
constexpr float kScreenHeight = 960;
// The band between the colour bar and the control panel, where a tap lands on the picture and
// not on a control, with a tile's width to spare.
constexpr float kPictureBandBottom = 156 + 20;
// 960 - 72 - 20 is 868, so the band runs from 176 to 868, with y growing upwards.
constexpr float kPictureBandTop = kScreenHeight - 72 - 20;

// Whether the tile at world (x, y) shows in the picture band, so that tapping it taps the tile.
bool tileInBand(const nlohmann::json& state, int x, int y) {
    const nlohmann::json& camera = state["camera"];
    if (!camera.is_object() || !camera["orthographic"].get<bool>()) {
        return false;
    }
    // The size of an orthographic camera is half the visible height in world units, and half the
    // width follows from the screen's shape. With size 16 the half width is 16 * 540 / 960 = 9, so
    // a tile 3 to the right of the camera lands at 3 / 9 * 270 + 270 = 360.
    const float size = camera["size"].get<float>();
    const float screenX = (static_cast<float>(x) - camera["x"].get<float>()) /
                              (size * kScreenWidth / kScreenHeight) * (kScreenWidth / 2) +
                          kScreenWidth / 2;
    const float screenY =
        (static_cast<float>(y) - camera["y"].get<float>()) / size * (kScreenHeight / 2) +
        kScreenHeight / 2;
    return screenX > 20 && screenX < kScreenWidth - 20 && screenY > kPictureBandBottom &&
           screenY < kPictureBandTop;
}

// Press and release fall on different frames, and two more frames run after the release before the
// next command, so a dump that follows shows the state after the tap.
std::string tap(float x, float y) {
    return "touch down 1 " + std::to_string(x) + " " + std::to_string(y) +
           "\nframes 1\ntouch up 1\nframes 2\n";
}

// The picture buttons of category c wholly inside its scroll view.
std::vector<nlohmann::json> buttonsInView(const nlohmann::json& state, int c) {
    std::vector<nlohmann::json> found;
    // Category numbers start at 1 and the contents array at 0.
    for (const nlohmann::json& button : state["catalogue"]["contents"][c - 1]["buttons"]) {
        if (button["visible"].get<bool>() && button["rect"][1].get<float>() > 0) {
            found.push_back(button);
        }
    }
    return found;
}

// The first start's overlay takes no taps until the current category's first batch is in.
bool menuReady(const nlohmann::json& state) {
    if (state["scene"] != 0 || !state["catalogue"].is_object()) {
        return false;
    }
    const nlohmann::json& catalogue = state["catalogue"];
    const int current = catalogue["category"].get<int>();
    // The test for a current category above 0 comes before the lookup, since current - 1 is an
    // index.
    return !catalogue["loadingScreen"] && current > 0 &&
           !catalogue["contents"][current - 1]["buttons"].empty();
}

// A filled tile list is not enough, because the loading panel must be gone too. The object test
// comes first, so the lookups after it have something to look in.
bool pictureReady(const nlohmann::json& state) {
    return state["scene"] == 1 && state["colouring"].is_object() &&
           !state["colouring"]["tiles"].empty() && !state["colouring"]["panels"]["loading"];
}

// A file that cannot be opened reads as no bytes at all; no error is raised here.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The category and file number a save file's name stands for; category 0 for another name.
std::pair<int, int> pictureOfSaveFile(const std::string& name) {
    // The search gives 0 for a name that does not start with a digit and npos for one that is
    // empty or all digits. Neither can be a save file, which needs a number and a suffix.
    const std::size_t digits = name.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string::npos) {
        return {0, 0};
    }
    const int f = std::stoi(name.substr(0, digits));
    const std::string suffix = name.substr(digits);
    // Category 4 is known by its own suffix. The others share .png and are told apart by the range
    // their number falls in.
    if (suffix == categoryNumbered(4).saveSuffix) {
        return {4, f};
    }
    if (suffix != ".png") {
        return {0, 0};
    }
    for (const Category& category : categories()) {
        // The range leaves out its upper end: an offset of 100 with 20 pictures takes 100 to 119.
        if (category.number != 4 && f >= category.numberOffset &&
            f < category.numberOffset + category.pictureCount) {
            return {category.number, f};
        }
    }
    return {0, 0};
}

// Serves both the bytes of a decoded image and the ints of a SavedTile. The widening to int makes
// a byte print as a number.
template <typename Channel>
std::string rgbText(const Channel* rgb) {
    return std::to_string(int{rgb[0]}) + " " + std::to_string(int{rgb[1]}) + " " +
           std::to_string(int{rgb[2]});
}

// The grey start image of file number f of category c, 8-bit RGB rows from the top.
const platform::PixelBuffer& startImage(int c, int f) {
    // Kept between calls, so each start image is read and decoded once however many files are
    // checked against it. Handing out references works because a std::map does not move its items
    // when it grows.
    static std::map<std::pair<int, int>, platform::PixelBuffer> known;
    const auto found = known.find({c, f});
    if (found != known.end()) {
        return found->second;
    }
    const std::filesystem::path file = std::filesystem::path(TILEPAINT_ASSETS) / "Resources" /
                                       (greyImagePath(categoryNumbered(c), f) + ".png");
    return known.emplace(std::make_pair(c, f), platform::decodePng(readBytes(file), 3))
        .first->second;
}

std::pair<int, int> pictureSize(int c, int f) {
    const platform::PixelBuffer& start = startImage(c, f);
    return {start.width, start.height};
}

// The RGB bytes of pixel (x, y from the lower-left corner).
const std::uint8_t* pixelAt(const platform::PixelBuffer& image, int x, int y) {
    // Rows are stored from the top while y counts from the bottom, hence the flip. In an image 4
    // wide and 3 high, pixel (1, 0) starts at byte (2 * 4 + 1) * 3 = 27.
    return &image.bytes.at(
        (static_cast<std::size_t>(image.height - 1 - y) * static_cast<std::size_t>(image.width) +
         static_cast<std::size_t>(x)) *
        3);
}

// Empty when the order lists no tile twice and every tile the save file shows in another colour
// than the start image's, else what is wrong.
std::string orderFault(const std::vector<TileAt>& order, const platform::PixelBuffer& saved,
                       const platform::PixelBuffer& start) {
    std::set<std::pair<int, int>> listed;
    for (const TileAt tile : order) {
        // The second member is false when the tile was already in the set, which is how a repeat
        // shows.
        if (!listed.emplace(tile.x, tile.y).second) {
            return "lists tile " + std::to_string(tile.x) + ", " + std::to_string(tile.y) +
                   " twice";
        }
    }
    for (int y = 0; y < saved.height; ++y) {
        for (int x = 0; x < saved.width; ++x) {
            const std::uint8_t* now = pixelAt(saved, x, y);
            const std::uint8_t* was = pixelAt(start, x, y);
            // A difference of 1 in a channel passes as rounding: 100 against 101 still counts as
            // uncoloured, 100 against 102 as coloured.
            const bool coloured = std::abs(now[0] - was[0]) > 1 || std::abs(now[1] - was[1]) > 1 ||
                                  std::abs(now[2] - was[2]) > 1;
            if (coloured && !listed.contains({x, y})) {
                return "lacks tile " + std::to_string(x) + ", " + std::to_string(y) +
                       ", which its save file shows coloured";
            }
        }
    }
    return {};
}

// Empty when the settings file is a JSON object of integers, else what is wrong.
std::string settingsFault(const std::filesystem::path& file) {
    const std::vector<std::uint8_t> bytes = readBytes(file);
    // The last argument turns exceptions off, so bad text comes back as a discarded value that can
    // be reported as a fault.
    const nlohmann::json document = nlohmann::json::parse(bytes, nullptr, false);
    if (document.is_discarded()) {
        return "is not JSON";
    }
    if (!document.is_object()) {
        return "is not a JSON object";
    }
    for (const auto& [key, value] : document.items()) {
        if (!value.is_number_integer()) {
            return "holds a value that is not an integer under " + key;
        }
    }
    return {};
}

}  // namespace

namespace {

std::vector<std::string> headlessArguments(const std::filesystem::path& dataFolder,
                                           const std::vector<std::string>& more) {
    std::vector<std::string> all{"--headless", "--data-dir", dataFolder.string(), "--script", "-"};
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

}  // namespace

GameDriver::GameDriver(const std::filesystem::path& dataFolder, std::filesystem::path dumpFolder,
                       const std::vector<std::string>& more, ChildProcess::ErrorOutput errorOutput)
    : dumpFolder_(std::move(dumpFolder)),
      process_(headlessArguments(dataFolder, more), TILEPAINT_EXE, errorOutput) {}

nlohmann::json GameDriver::dump(const std::string& commands, Clock::time_point deadline) {
    // Named after the process, so a snapshot that an earlier, killed run left behind is never
    // taken for this one's.
    const std::filesystem::path file = dumpFolder_ / ("state-" + std::to_string(process_.pid()) +
                                                      "-" + std::to_string(dumps_++) + ".json");
    // Process ids come round again, so a file of this very name may be left from an older run. It
    // would end the wait below at once with a stale snapshot.
    std::filesystem::remove(file);
    process_.write(commands + "dump " + file.string() + "\n");
    // The file's existence is the only signal, so the parse below relies on the snapshot appearing
    // under this name already complete. With kNoDeadline the loop ends only on the snapshot or the
    // end of the process.
    while (!std::filesystem::exists(file)) {
        if (Clock::now() >= deadline || !process_.running()) {
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    nlohmann::json state = nlohmann::json::parse(std::ifstream(file));
    std::filesystem::remove(file);
    return state;
}

nlohmann::json GameDriver::openPicture(int c, int which, Clock::time_point deadline) {
    nlohmann::json state = dump("frames 1\n", deadline);
    // Looks again up to 40 times, a quarter of a second of script time apart, so about 10 seconds
    // in all. A null snapshot ends the wait early.
    for (int wait = 0; wait < 40 && !state.is_null() && !menuReady(state); ++wait) {
        state = dump("seconds 0.25\n", deadline);
    }
    // The category button is clicked only when another category is showing.
    if (!state.is_null() && state["catalogue"]["category"] != c) {
        state = dump("click Menu/Catalogue/Categories/" +
                         std::string(kCategoryButtons.at(static_cast<std::size_t>(c - 1))) +
                         "\nframes 2\n",
                     deadline);
    }
    // A second wait, since the menu being ready says nothing about category c: its buttons may
    // still be on their way after the click.
    for (int wait = 0; wait < 40 && !state.is_null() && buttonsInView(state, c).empty(); ++wait) {
        state = dump("seconds 0.25\n", deadline);
    }
    if (state.is_null()) {
        return state;
    }
    const std::vector<nlohmann::json> buttons = buttonsInView(state, c);
    if (buttons.empty()) {
        return nullptr;
    }
    // The remainder makes the choice go round: `which` 7 with 3 buttons in view takes the one at
    // index 1.
    const nlohmann::json& rect = buttons[static_cast<std::size_t>(which) % buttons.size()]["rect"];
    // Taps the middle of the button. A rect of 20, 200, 100, 80 is tapped at 70, 240.
    state = dump(tap(rect[0].get<float>() + rect[2].get<float>() / 2,
                     rect[1].get<float>() + rect[3].get<float>() / 2),
                 deadline);
    return waitForPicture(std::move(state), deadline);
}

nlohmann::json GameDriver::waitForPicture(nlohmann::json state, Clock::time_point deadline) {
    // At most 40 rounds of 5 frames, so 200 frames, before the picture is given up.
    for (int wait = 0; wait < 40 && !state.is_null() && !pictureReady(state); ++wait) {
        state = dump("frames 5\n", deadline);
    }
    if (!state.is_null() && pictureReady(state) && state["colouring"]["panels"]["instruction"]) {
        state = dump("click Canvas/Instruction/Card/Ok\nframes 2\n", deadline);
    }
    // Checked afresh because the state may come from the click on Ok, which can return null, or
    // from a wait that ran out.
    return !state.is_null() && pictureReady(state) ? state : nullptr;
}

nlohmann::json GameDriver::colourTiles(const nlohmann::json& state, int count,
                                       Clock::time_point deadline) {
    const nlohmann::json& colouring = state["colouring"];
    int colour = 0;
    int mostLeft = 0;
    // Entry i belongs to colour number i + 1, which leaves 0 to mean that no colour was found.
    // Starting from 0 tiles left passes over finished colours, and on a tie the earlier colour
    // stays.
    for (std::size_t i = 0; i < colouring["totalTilesOfEachColor"].size(); ++i) {
        const nlohmann::json& rect = colouring["colorButtons"].at(i)["rect"];
        const int left = colouring["totalTilesOfEachColor"][i].get<int>() -
                         colouring["tilesFilledOfEachColor"].at(i).get<int>();
        // A colour whose button sticks out at either side of the screen is passed over even if it
        // has the most tiles left, because the click needs a button that shows.
        const bool inView = rect[0].get<float>() >= 0 &&
                            rect[0].get<float>() + rect[2].get<float>() <= kScreenWidth;
        if (colouring["colorButtons"][i]["active"].get<bool>() && inView && left > mostLeft) {
            colour = static_cast<int>(i) + 1;
            mostLeft = left;
        }
    }
    // With nothing to colour, one frame still runs, so the caller gets a fresh snapshot as after
    // any other move.
    if (colour == 0) {
        return dump("frames 1\n", deadline);
    }
    std::string commands =
        "click Canvas/ColourBar/Buttons/Colour " + std::to_string(colour) + "\nframes 2\n";
    int taps = 0;
    for (const nlohmann::json& tile : colouring["tiles"]) {
        if (taps == count) {
            break;
        }
        // Only uncoloured tiles of the chosen colour that show in the picture band are tapped, so
        // fewer than `count` taps may be sent, or none.
        if (tile["colorNumber"] == colour && !tile["isColored"].get<bool>() &&
            tileInBand(state, tile["x"].get<int>(), tile["y"].get<int>())) {
            commands += "tile " + std::to_string(tile["x"].get<int>()) + " " +
                        std::to_string(tile["y"].get<int>()) + "\n";
            ++taps;
        }
    }
    // The frames grow with the taps: 5 taps are followed by 11 frames, none by 1.
    return dump(commands + "frames " + std::to_string(2 * taps + 1) + "\n", deadline);
}

nlohmann::json GameDriver::pauseAndResume(Clock::time_point deadline) {
    return dump("pause\nframes 2\nresume\nframes 2\n", deadline);
}

nlohmann::json GameDriver::reset(Clock::time_point deadline) {
    // Two frames run between the clicks so that the prompt is up before its Confirm is clicked.
    return dump(
        "click Canvas/Controls/Reset\nframes 2\nclick Canvas/ResetPrompt/Card/Confirm\n"
        "frames 3\n",
        deadline);
}

nlohmann::json GameDriver::back(Clock::time_point deadline) {
    nlohmann::json state = dump("click Canvas/Controls/Back\nframes 3\n", deadline);
    // There is no second look: a program not back in scene 0 after these three frames gives null,
    // just as one that ended does.
    return !state.is_null() && state["scene"] == 0 ? state : nullptr;
}

int GameDriver::finish() {
    return process_.wait();
}

std::string openSaveFileName(const nlohmann::json& state) {
    const Category& category = categoryNumbered(state["catalogue"]["category"].get<int>());
    // The level number in the snapshot is not the number in the file name; fileNumber turns one
    // into the other for the category.
    return saveFileName(category, fileNumber(category, state["manager"]["levelNo"].get<int>()));
}

std::vector<SavedTile> colouredTiles(const nlohmann::json& state) {
    const nlohmann::json& colouring = state["colouring"];
    std::vector<SavedTile> tiles;
    for (const nlohmann::json& tile : colouring["tiles"]) {
        if (!tile["isColored"].get<bool>()) {
            continue;
        }
        // Colour numbers start at 1 and the palette array at 0.
        const nlohmann::json& colour =
            colouring["colors"][tile["colorNumber"].get<std::size_t>() - 1];
        SavedTile saved{tile["x"].get<int>(), tile["y"].get<int>(), {}};
        for (std::size_t c = 0; c < 3; ++c) {
            // Palette channels are fractions of 1: 0.5 gives 127.5, which rounds to 128.
            // checkDataFolder allows a difference of 1 for a save that rounded the other way.
            saved.rgb[c] = static_cast<int>(std::lround(colour[c].get<float>() * 255));
        }
        tiles.push_back(saved);
    }
    return tiles;
}

std::vector<std::string> checkDataFolder(const std::filesystem::path& dataFolder,
                                         const SavedProgress& saved, int* checked) {
    std::vector<std::string> faults;
    // Files are gathered first and compared afterwards, because a directory is listed in no set
    // order and a colouring order may turn up before its save file.
    std::map<std::string, platform::PixelBuffer> images;
    std::map<std::string, std::vector<TileAt>> orders;  // by the name of their save file
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.starts_with(".")) {
            continue;  // an atomic write's temporary file, cut short by the kill
        }
        // Counted before the file is judged, so faulty and unknown files are included. The count
        // is added to the caller's value, which is not reset here.
        if (checked != nullptr) {
            ++*checked;
        }
        if (name == platform::StoredSettings::kFileName) {
            if (const std::string fault = settingsFault(entry.path()); !fault.empty()) {
                faults.push_back(name + " " + fault);
            }
            continue;
        }
        if (name.ends_with(".order")) {
            // A picture's colouring order, kept beside its save file.
            const std::string saveName = name.substr(0, name.size() - 6) + ".png";
            const auto [c, f] = pictureOfSaveFile(saveName);
            // Category 0 has no start image to take a size from, so the lookup is made only for a
            // known picture.
            const auto [width, height] = c == 0 ? std::pair{0, 0} : pictureSize(c, f);
            if (c == 0) {
                faults.push_back(name + " is no file of the game");
            } else if (auto order = decodeColouringOrder(readBytes(entry.path()), width, height)) {
                orders.emplace(saveName, *std::move(order));
            } else {
                faults.push_back(name + " is not the colouring order of its picture");
            }
            continue;
        }
        const auto [c, f] = pictureOfSaveFile(name);
        if (c == 0) {
            faults.push_back(name + " is no file of the game");
            continue;
        }
        // A file that does not decode is reported and left out of images. The order check below
        // then skips it, while the check of saved tiles names it once more if it was expected.
        try {
            platform::PixelBuffer image = platform::decodePng(readBytes(entry.path()), 3);
            if (std::make_pair(image.width, image.height) != pictureSize(c, f)) {
                faults.push_back(name + " is not of its picture's size");
            }
            images.emplace(name, std::move(image));
        } catch (const platform::PngError& error) {
            faults.push_back(name + " does not decode: " + error.what());
        }
    }
    for (const auto& [name, order] : orders) {
        const auto image = images.find(name);
        if (image == images.end()) {
            continue;  // no save file, or one already named above
        }
        const auto [c, f] = pictureOfSaveFile(name);
        if (const std::string fault = orderFault(order, image->second, startImage(c, f));
            !fault.empty()) {
            // Every key of orders ends in .png, so cutting four characters gives back the name of
            // the order file.
            faults.push_back(name.substr(0, name.size() - 4) + ".order " + fault);
        }
    }
    for (const auto& [name, tiles] : saved) {
        const auto image = images.find(name);
        if (image == images.end()) {
            faults.push_back(name + " was saved but is gone or does not decode");
            continue;
        }
        const platform::PixelBuffer& pixels = image->second;
        for (const SavedTile& tile : tiles) {
            // The same flip from a lower-left y to rows stored from the top as in pixelAt, kept as
            // an index because the message below needs the whole pixel.
            const std::size_t at =
                (static_cast<std::size_t>(pixels.height - 1 - tile.y) * pixels.width + tile.x) * 3;
            for (std::size_t c = 0; c < 3; ++c) {
                if (std::abs(pixels.bytes.at(at + c) - tile.rgb[c]) > 1) {
                    faults.push_back(name + " lost its saved tile " + std::to_string(tile.x) +
                                     ", " + std::to_string(tile.y) + ": it holds " +
                                     rgbText(&pixels.bytes.at(at)) + ", not " +
                                     rgbText(tile.rgb.data()));
                    // One line per tile is enough, even when several channels differ.
                    break;
                }
            }
        }
    }
    return faults;
}
