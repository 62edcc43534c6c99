#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"

// Writes the script lines and a dump into `file` to the running program, waits for the dump and
// reads it; null (with a test failure naming the program's errors) when none came.
nlohmann::json dumpedAfter(ChildProcess& game, const std::filesystem::path& file,
                           const std::string& lines);
