/*
 * Drives a running program through its script input, waits for the snapshot file it writes, and
 * looks up buttons in the parsed result.
 */
#include "support/script_dump.hpp"

#include <gtest/gtest.h>

#include <fstream>

nlohmann::json dumpAfter(ChildProcess& game, const std::filesystem::path& file,
                         const std::string& commands) {
    // Commands must be empty or end in a newline, or its last line would run into the dump line.
    game.write(commands + "dump " + file.string() + "\n");
    if (!waitForFile(file, 120)) {
        ADD_FAILURE() << "no dump: " << game.errors();
        return nullptr;
    }
    return nlohmann::json::parse(std::ifstream(file));
}

nlohmann::json buttonAt(const nlohmann::json& snapshot, const std::string& path) {
    for (const nlohmann::json& button : snapshot["buttons"]) {
        if (button["path"] == path) {
            return button;
        }
    }
    return nullptr;
}
