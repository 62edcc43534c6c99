#pragma once

#include <cstddef>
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

// Removes the temporary files that atomic writes into the folder, cut short by a crash, left
// there (those of a process that still runs stay), with one log line when there were any. Call
// it before this process writes anything there; a missing folder holds none.
void removeLeftoverTemporaries(const std::filesystem::path& folder, Log& log);

// The app's private data folder and whole-file reads and writes.
//
// At start-up the temporary files of writes cut short by a crash are removed (one log line).
// When the data folder cannot be created or written, Files says so once in the log and from
// then on keeps every file it writes in memory, so the game goes on and only loses this run's
// progress at exit. Files it has not written are still read from the folder, so a read-only
// folder still shows the progress saved in it before.
// A data folder removed while the game runs is made again by the next write.
class Files {
public:
    // Every file the game keeps is far smaller; a larger one is refused unread.
    static constexpr std::size_t kMaxReadBytes = std::size_t{1} << 20;

    Files(std::filesystem::path dataFolder, Log& log);

    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // Where the files' own troubles are told.
    Log& log() const { return log_; }
    // True when files are kept in memory because the data folder is not writable.
    bool inMemory() const { return memory_.has_value(); }

    static std::filesystem::path join(const std::filesystem::path& folder, const std::string& name);

    // True when anything stands under the name: a file, a folder, a FIFO, a link even when it
    // leads nowhere. Whether it can be read is for readAllBytes to say.
    bool exists(const std::filesystem::path& path) const;
    // Reads a regular file of at most maxBytes, directly in the data folder or through a
    // symbolic link that stays inside it. Throws FileError naming the path and why not.
    std::vector<std::uint8_t> readAllBytes(const std::filesystem::path& path,
                                           std::size_t maxBytes = kMaxReadBytes) const;
    // Atomic: the bytes go to a temporary file in the same folder, which is flushed to disk
    // (unless Unflushed) and renamed over the old file, so a crash leaves the old file or the new
    // one, never a mix. Throws FileError, leaving the old file untouched and no temporary file
    // behind.
    void writeAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                       Durability durability = Durability::Flushed);
    // Removes the file if there is one (a name already gone is no error), and its copy in
    // memory. Throws FileError naming the path and why not.
    void removeFile(const std::filesystem::path& path);
    // Names of the regular files in the data folder, sorted; temporary files and the folder's
    // lock file are not listed.
    std::vector<std::string> listDataFolder() const;

private:
    using MemoryFiles = std::map<std::filesystem::path, std::vector<std::uint8_t>>;

    // Keeps files in memory from now on, with the one log line that says why.
    void keepInMemory(const std::string& reason);

    std::filesystem::path dataFolder_;
    Log& log_;
    std::optional<MemoryFiles> memory_;
};

}  // namespace platform
