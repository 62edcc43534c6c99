#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"

// Sends the script lines and a dump into `file` to the running program and reads the snapshot
// back once it is written; null (and a test failure) when it does not come.
nlohmann::json dumpAfter(ChildProcess& game, const std::filesystem::path& file,
                         const std::string& commands);

// The snapshot's entry in `buttons` for the button at `path`; null when there is none.
nlohmann::json buttonAt(const nlohmann::json& snapshot, const std::string& path);
