#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/services/log.hpp"

namespace platform {

// Whether a write must be on the disk before it returns. A file the game can make again (a
// picture's grey start image) may skip the flush; progress may not.
enum class Durability { Flushed, Unflushed };

// A file that could not be read or written; the message names the path and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The app's private data folder and whole-file reads and writes.
//
// When the data folder cannot be created or written, Files says so once in the log and from
// then on keeps every file it writes in memory, so the game goes on and only loses this run's
// progress at exit. Files it has not written are still read from the folder, so a read-only
// folder still shows the progress saved in it before.
class Files {
public:
    Files(std::filesystem::path dataFolder, Log& log);

    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // True when files are kept in memory because the data folder is not writable.
    bool inMemory() const { return memory_.has_value(); }

    static std::filesystem::path join(const std::filesystem::path& folder, const std::string& name);

    // True for a regular file (not a folder).
    bool exists(const std::filesystem::path& path) const;
    // Throws FileError.
    std::vector<std::uint8_t> readAllBytes(const std::filesystem::path& path) const;
    // Atomic: the bytes go to a temporary file in the same folder, which is flushed to disk
    // (unless Unflushed) and renamed over the old file, so a crash leaves the old file or the new
    // one, never a mix. Throws FileError, leaving the old file untouched and no temporary file
    // behind.
    void writeAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       Durability durability = Durability::Flushed);
    // Names of the regular files in the data folder, sorted.
    std::vector<std::string> listDataFolder() const;

private:
    using MemoryFiles = std::map<std::filesystem::path, std::vector<std::uint8_t>>;

    std::filesystem::path dataFolder_;
    std::optional<MemoryFiles> memory_;
};

}  // namespace platform
