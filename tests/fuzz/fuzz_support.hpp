#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "support/temp_folder.hpp"

namespace platform {
class Log;
}

// A fresh folder under the system's temporary folder, removed with its contents when the
// target ends normally. Each fuzzing process makes its own, so parallel runs never share files.
class FuzzFolder : public TempFolder {
public:
    explicit FuzzFolder(const std::string& name) : TempFolder("tilepaint-fuzz-" + name) {}
};

// Puts the bytes in place as they would be found on disk: a plain write, not the game's atomic
// one, since only what the loaders make of the file is under test.
void placeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// A broken property of the loaders: says which and aborts, so libFuzzer keeps the input.
[[noreturn]] void fuzzFailure(const std::string& what);

// What must hold of a loader's log whatever the file held: a snapshot can carry it as JSON, and
// each line is one line of text (no control byte) that quotes no file whole.
void checkLogLines(const platform::Log& log);
