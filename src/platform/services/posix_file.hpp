#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform::posix_file {

// Whole-file operations on the real file system, through POSIX calls so that every failure
// reports errno. Each throws FileError naming the path and the reason.

// Reads a regular file of at most maxBytes. A folder, FIFO, device or socket, or a file
// larger than maxBytes (a sparse file can claim terabytes), is refused before a byte is read,
// and a FIFO or device is never even opened.
std::vector<std::uint8_t> readAll(const std::filesystem::path& path, std::size_t maxBytes);

// What writeAtomically may replace under the path's name.
enum class Overwrite {
    anyEntry,         // the game's own files: whatever stands under the name gives way
    regularFileOnly,  // a path given from outside: a regular file or a new name, nothing else
};

// The bytes go to a temporary file in the same folder, which is flushed to disk (with flush:
// the bytes and the rename reach the disk before it returns) and renamed over the old file, so
// a crash leaves the old file or the new one, never a mix. On failure the old file is untouched
// and no temporary file is left behind.
void writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     Overwrite overwrite = Overwrite::anyEntry, bool flush = true);

// Flushes the folder's entries (the names made, renamed or removed in it) to the disk; a folder
// that cannot be synced is left as it is.
void syncFolder(const std::filesystem::path& folder);

// What stands under a name that is not a regular file, in the words of a message ("it is a
// folder", "it is a FIFO", "it is a device", ...).
std::string kindOf(mode_t mode);

// Creates and removes a file in folder; returns the reason it could not, or an empty string.
std::string probeWritable(const std::filesystem::path& folder);

// True for the name of one of writeAtomically's temporary files: ".<name>.tmp-<pid>-<n>".
bool isTemporaryName(const std::string& name);

// Removes the temporary files in folder that a writer killed before its rename left behind,
// and returns how many. Those of another process that still runs are left to it. Call it
// before this process writes anything there.
int removeLeftoverTemporaries(const std::filesystem::path& folder);

}  // namespace platform::posix_file
