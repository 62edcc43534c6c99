#include "support/script_dump.hpp"

#include <gtest/gtest.h>

#include <fstream>

nlohmann::json dumpedAfter(ChildProcess& game, const std::filesystem::path& file,
                           const std::string& lines) {
    game.write(lines + "dump " + file.string() + "\n");
    if (!waitForFile(file, 60)) {
        ADD_FAILURE() << "no " << file << ": " << game.errors();
        return nullptr;
    }
    return nlohmann::json::parse(std::ifstream(file));
}
