#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform::posix_file {

// Whole-file operations on the real file system, through POSIX calls so that every failure
// reports errno. Each throws FileError naming the path and strerror's reason.
std::vector<std::uint8_t> readAll(const std::filesystem::path& path);
// flush: the bytes and the rename reach the disk before it returns.
void writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     bool flush);

// Creates and removes a file in folder; returns the reason it could not, or an empty string.
std::string probeWritable(const std::filesystem::path& folder);

}  // namespace platform::posix_file
