#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/script_dump.hpp"
#include "support/temp_folder.hpp"

namespace {

// The real program driven line by line: images dropped on its window become own pictures in
// the Mine catalogue, which open, save and delete as a player would see them do.
class CatalogueMineScriptTest : public ::testing::Test {
protected:
    CatalogueMineScriptTest() : folder(makeTempFolder("tilepaint-mine-script")) {
        // Two real images, from the built-in set, and a file that is none.
        std::filesystem::copy_file(TILEPAINT_ASSETS "/Resources/coloredimages1/400.png",
                                   folder / "fox.png");
        std::filesystem::copy_file(TILEPAINT_ASSETS "/Resources/Topcoloredimages/1.png",
                                   folder / "face.png");
        std::ofstream(folder / "notes.txt") << "not an image\n";
    }
    ~CatalogueMineScriptTest() override { std::filesystem::remove_all(folder); }

    std::vector<std::string> arguments() const {
        return {"--headless", "--data-dir", (folder / "data").string(), "--script", "-"};
    }
    nlohmann::json dump(ChildProcess& game, const std::string& commands) {
        return dumpAfter(game, folder / ("state" + std::to_string(dumps_++) + ".json"), commands);
    }
    bool stored(const std::string& name) const {
        return std::filesystem::exists(folder / "data" / name);
    }
    static std::string centreOf(const nlohmann::json& button) {
        const nlohmann::json& rect = button["rect"];
        return std::to_string(rect[0].get<float>() + rect[2].get<float>() / 2) + " " +
               std::to_string(rect[1].get<float>() + rect[3].get<float>() / 2);
    }
    static const nlohmann::json& mineButtons(const nlohmann::json& state) {
        return state["catalogue"]["contents"][kMineContent]["buttons"];
    }

    static constexpr std::size_t kMineContent = 4;
    std::filesystem::path folder;

private:
    int dumps_ = 0;
};

nlohmann::json ownPicture(int number, const std::string& source, int detail = 64) {
    return {{"number", number}, {"detail", detail}, {"sourceName", source}};
}

bool logged(const nlohmann::json& state, const std::string& part) {
    const nlohmann::json& lines = state["log"];
    return std::any_of(lines.begin(), lines.end(), [&](const nlohmann::json& line) {
        return line.get<std::string>().find(part) != std::string::npos;
    });
}

TEST_F(CatalogueMineScriptTest, DroppedImagesOpenSaveAndDeleteAsOwnPictures) {
    ChildProcess game(arguments());
    nlohmann::json state =
        dump(game, "seconds 1\nclick Menu/Catalogue/Categories/Mine\nframes 2\n");
    ASSERT_EQ(state["catalogue"]["category"], 5) << game.errors();
    EXPECT_EQ(state["catalogue"]["mine"]["empty"], true);
    EXPECT_TRUE(mineButtons(state).empty());

    // Each image waits for its detail, chosen with the picture it would make in view; the file
    // that is none is refused at once.
    state = dump(game, "drop " + (folder / "fox.png").string() + "\ndrop " +
                           (folder / "notes.txt").string() + "\ndrop " +
                           (folder / "face.png").string() + "\nframes 2\n");
    const nlohmann::json& picker = state["detailPicker"];
    EXPECT_EQ(picker["asking"], (folder / "fox.png").string());
    EXPECT_EQ(picker["shown"], true);
    EXPECT_EQ(picker["waiting"], 2);
    ASSERT_EQ(picker["options"].size(), 5u);
    for (const nlohmann::json& option : picker["options"]) {
        const int detail = option["detail"];
        EXPECT_EQ(option["size"], (nlohmann::json{detail, detail})) << option;
        EXPECT_EQ(option["available"], true) << option;
    }
    EXPECT_LT(picker["options"][0]["tiles"], picker["options"][4]["tiles"]);
    EXPECT_TRUE(state["catalogue"]["mine"]["pictures"].empty()) << "nothing is made before";

    state = dump(game, "click Menu/DetailPicker/Card/Detail 64\nframes 2\n");
    EXPECT_TRUE(logged(state, "cannot import " + (folder / "notes.txt").string()));
    EXPECT_EQ(state["detailPicker"]["asking"], (folder / "face.png").string());
    state = dump(game, "click Menu/DetailPicker/Card/Detail 32\nframes 2\n");
    EXPECT_EQ(state["detailPicker"]["shown"], false);
    EXPECT_EQ(state["catalogue"]["mine"]["pictures"],
              (nlohmann::json{ownPicture(2, "face.png", 32), ownPicture(1, "fox.png")}));
    EXPECT_EQ(state["catalogue"]["mine"]["empty"], false);
    ASSERT_EQ(mineButtons(state).size(), 2u);
    EXPECT_TRUE(mineButtons(state)[1]["visible"]);

    // The fox, picture 1 of the catalogue, opens as any picture does.
    state = dump(game, "touch down 1 " + centreOf(mineButtons(state)[1]) +
                           "\nframes 1\ntouch up 1\nframes 2\nseconds 0.5\n"
                           "click Canvas/Instruction/Card/Ok\nframes 2\n");
    ASSERT_EQ(state["scene"], 1) << game.errors();
    EXPECT_EQ(state["manager"]["levelNo"], 1);
    const nlohmann::json first = state["colouring"]["tiles"][0];
    state = dump(game, "click Canvas/ColourBar/Buttons/Colour " +
                           std::to_string(first["colorNumber"].get<int>()) + "\nframes 2\ntile " +
                           std::to_string(first["x"].get<int>()) + " " +
                           std::to_string(first["y"].get<int>()) +
                           "\nframes 2\nclick Canvas/Controls/Back\nframes 3\n");
    ASSERT_EQ(state["scene"], 0);
    EXPECT_EQ(state["catalogue"]["category"], 5);
    EXPECT_TRUE(stored("1mine.png"));
    EXPECT_TRUE(stored("1mine.order"));
    EXPECT_EQ(mineButtons(state)[1]["progress"]["coloured"], 1);
    EXPECT_EQ(mineButtons(state)[1]["progress"]["mark"], "percent");

    // A long press asks; its release opens nothing. Cancel keeps the picture.
    const std::string face = centreOf(mineButtons(state)[0]);
    state = dump(game, "touch down 1 " + face + "\nseconds 1\n");
    EXPECT_EQ(state["catalogue"]["mine"]["deletePrompt"], true);
    state = dump(game, "touch up 1\nframes 2\nclick Menu/DeletePrompt/Card/Cancel\nframes 2\n");
    EXPECT_EQ(state["scene"], 0);
    EXPECT_EQ(state["catalogue"]["mine"]["deletePrompt"], false);
    EXPECT_EQ(state["catalogue"]["mine"]["pictures"].size(), 2u);

    // Delete takes its images, save file and order with it.
    ASSERT_TRUE(stored("mine-2.png") && stored("mine-2-2.png") && stored("2mine.png"));
    state = dump(game, "touch down 1 " + face +
                           "\nseconds 1\ntouch up 1\nframes 2\nclick Menu/DeletePrompt/Card/Delete"
                           "\nframes 2\n");
    EXPECT_EQ(state["catalogue"]["mine"]["pictures"], (nlohmann::json{ownPicture(1, "fox.png")}));
    ASSERT_EQ(mineButtons(state).size(), 1u);
    EXPECT_EQ(mineButtons(state)[0]["progress"]["coloured"], 1);
    EXPECT_FALSE(stored("mine-2.png") || stored("mine-2-2.png") || stored("2mine.png"));
    game.closeInput();
    ASSERT_EQ(game.wait(), 0) << game.errors();

    // The next run lists what is left, with its progress.
    ChildProcess again(arguments());
    state = dump(again, "seconds 1\nclick Menu/Catalogue/Categories/Mine\nframes 2\n");
    EXPECT_EQ(state["catalogue"]["mine"]["pictures"], (nlohmann::json{ownPicture(1, "fox.png")}));
    ASSERT_EQ(mineButtons(state).size(), 1u);
    EXPECT_EQ(mineButtons(state)[0]["progress"]["coloured"], 1);
    again.closeInput();
    EXPECT_EQ(again.wait(), 0);
}

// A picture added while an own picture is open waits for the menu: the open one is saved onto
// its own button, not onto the one that takes its place in the list.
TEST_F(CatalogueMineScriptTest, APictureAddedWhileOneIsOpenLeavesItsProgressOnItsButton) {
    ChildProcess game(arguments());
    nlohmann::json state = dump(game,
                                "seconds 1\nclick Menu/Catalogue/Categories/Mine\nframes 2\n"
                                "drop " +
                                    (folder / "fox.png").string() +
                                    "\nframes 2\nclick Menu/DetailPicker/Card/Detail 64\n"
                                    "frames 2\n");
    ASSERT_EQ(mineButtons(state).size(), 1u) << game.errors();
    state = dump(game, "touch down 1 " + centreOf(mineButtons(state)[0]) +
                           "\nframes 1\ntouch up 1\nframes 2\nseconds 0.5\n"
                           "click Canvas/Instruction/Card/Ok\nframes 2\n");
    ASSERT_EQ(state["scene"], 1) << game.errors();
    const nlohmann::json first = state["colouring"]["tiles"][0];
    state = dump(game, "click Canvas/ColourBar/Buttons/Colour " +
                           std::to_string(first["colorNumber"].get<int>()) + "\nframes 2\ntile " +
                           std::to_string(first["x"].get<int>()) + " " +
                           std::to_string(first["y"].get<int>()) + "\nframes 2\nimport " +
                           (folder / "face.png").string() +
                           "\nframes 2\nclick Canvas/Controls/Back\nframes 3\n");
    ASSERT_EQ(state["scene"], 0) << game.errors();
    EXPECT_EQ(state["catalogue"]["mine"]["pictures"],
              (nlohmann::json{ownPicture(2, "face.png"), ownPicture(1, "fox.png")}));
    ASSERT_EQ(mineButtons(state).size(), 2u);
    EXPECT_EQ(mineButtons(state)[0]["progress"]["coloured"], 0);
    EXPECT_EQ(mineButtons(state)[1]["progress"]["coloured"], 1);
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
}

}  // namespace
