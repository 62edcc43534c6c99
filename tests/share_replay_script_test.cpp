/*
 * Takes one picture from its last tile to its exported replay in the real program, driven by
 * script lines on its input and watched through JSON dumps. dumpAfter sends a stretch of the
 * script and returns the state that follows, so the steps build on one another and cannot be
 * reordered. The GIF and the order file are read from disk once the program has ended.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/desktop_share.hpp"
#include "share/replay_gif.hpp"
#include "store/colouring_order.hpp"
#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"
#include "support/gif_frames.hpp"
#include "support/nearly_finished.hpp"
#include "support/script_dump.hpp"

namespace {

// A file that cannot be opened gives an empty vector rather than an error, so a missing file shows
// up in the checks on the decoded result.
std::vector<std::uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real program on picture 0 of category 1, saved with every tile but the one nearest the
// middle coloured and its order beside it: colouring that tile completes the picture, the
// replay plays and ends, the export lands in the headless pictures folder, and leaving writes
// the order with the last tile at its end.
TEST(ReplayScriptTest, AFinishedPictureReplaysExportsAGifAndKeepsItsOrder) {
    const std::filesystem::path folder = makeTempFolder("tilepaint-replay-script");
    // Removes the folder however the test ends, a failed ASSERT included. It is declared before
    // the game, so it is destroyed after it.
    const struct Removed {
        std::filesystem::path folder;
        ~Removed() { std::filesystem::remove_all(folder); }
    } removed{folder};
    const std::filesystem::path data = folder / "data";
    const auto [last, savedOrder, width, height] = saveNearlyFinishedPicture(data);
    std::vector<TileAt> order = savedOrder;

    ChildProcess game(
        {"--headless", "--data-dir", data.string(), "--open", "1/0", "--script", "-"});
    const nlohmann::json opened = dumpAfter(
        game, folder / "opened.json", "seconds 1\nclick Canvas/Instruction/Card/Ok\nframes 2\n");
    ASSERT_EQ(opened["scene"], 1) << game.errors();
    EXPECT_EQ(opened["colouring"]["replay"],
              (nlohmann::json{{"available", false}, {"playing", false}}));
    // 0 stands for not found; the ASSERT below then stops the test before a wrong button is
    // clicked.
    int colour = 0;
    for (const nlohmann::json& tile : opened["colouring"]["tiles"]) {
        if (tile["x"] == last.x && tile["y"] == last.y) {
            colour = tile["colorNumber"];
        }
    }
    ASSERT_GT(colour, 0);

    // The colour must be chosen before the tile is pressed. The waits let the picture finish and
    // the rate prompt come up, since its Close button has to be there to be clicked.
    const nlohmann::json done =
        dumpAfter(game, folder / "done.json",
                  "click Canvas/ColourBar/Buttons/Colour " + std::to_string(colour) +
                      "\nframes 2\ntile " + std::to_string(last.x) + " " + std::to_string(last.y) +
                      "\nseconds 4\nclick Canvas/RatePrompt/Card/Close\nseconds 1.5\n");
    EXPECT_EQ(done["colouring"]["replay"]["available"], true);

    // The two dumps fall 2 and 6 seconds after the press: the first inside the replay, the second
    // after its end.
    const nlohmann::json playing = dumpAfter(
        game, folder / "playing.json", "click Canvas/Controls/ReplayCard/Replay\nseconds 2\n");
    EXPECT_EQ(playing["colouring"]["replay"]["playing"], true);
    const nlohmann::json played = dumpAfter(game, folder / "played.json", "seconds 4\n");
    EXPECT_EQ(played["colouring"]["replay"]["playing"], false);

    const std::filesystem::path gifFile =
        platform::DesktopShare::headlessFolder(data) / "0-replay.gif";
    const nlohmann::json exported = dumpAfter(
        game, folder / "exported.json", "click Canvas/Controls/ReplayCard/Export\nframes 2\n");
    // Going back has to come before the input closes, or the order file read below would lack the
    // last tile.
    game.write("click Canvas/Controls/Back\nframes 3\n");
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();

    const std::vector<std::string> log = exported["log"];
    EXPECT_NE(std::find(log.begin(), log.end(), "replay exported to " + gifFile.string()),
              log.end());
    const std::optional<GifFrames> gif = decodeGif(bytesOf(gifFile));
    ASSERT_TRUE(gif) << gifFile;
    EXPECT_EQ(gif->width, width * replayGifScale(width, height));
    EXPECT_EQ(gif->frames.size(), static_cast<std::size_t>(kReplayGifSteps + 1));

    order.push_back(last);
    EXPECT_EQ(decodeColouringOrder(bytesOf(data / "0.order"), width, height), order);
}

}  // namespace
