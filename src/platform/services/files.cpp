#include "platform/services/files.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/services/data_folder_lock.hpp"
#include "platform/services/posix_file.hpp"

namespace platform {

namespace {

// The reason the data folder cannot hold files, or an empty string when it can.
std::string unusableReason(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return error.message();
    }
    if (!std::filesystem::is_directory(folder, error)) {
        return "not a folder";
    }
    return posix_file::probeWritable(folder);
}

std::filesystem::path memoryKey(const std::filesystem::path& path) {
    return path.lexically_normal();
}

// Why a symbolic link may not be read, or an empty string when path is no link or one that
// leads to a file inside the data folder.
std::string linkProblem(const std::filesystem::path& path, const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_symlink(path, error)) {
        return {};
    }
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    if (error == std::errc::too_many_symbolic_link_levels) {
        return "it is a symbolic link in a loop";
    }
    if (error) {
        return "it is a symbolic link that leads nowhere (" + error.message() + ")";
    }
    const std::filesystem::path home = std::filesystem::canonical(folder, error);
    const bool inside =
        !error &&
        std::mismatch(home.begin(), home.end(), target.begin(), target.end()).first == home.end();
    if (!inside) {
        return "it is a symbolic link out of the data folder, to " + target.string();
    }
    return {};
}

}  // namespace

Files::Files(std::filesystem::path dataFolder, Log& log)
    : dataFolder_(std::move(dataFolder)), log_(log) {
    const std::string reason = unusableReason(dataFolder_);
    if (!reason.empty()) {
        keepInMemory(reason);
        return;
    }
    removeLeftoverTemporaries(dataFolder_, log_);
}

void removeLeftoverTemporaries(const std::filesystem::path& folder, Log& log) {
    if (const int removed = posix_file::removeLeftoverTemporaries(folder); removed > 0) {
        log.write("removed " + std::to_string(removed) +
                  " temporary file(s) of writes cut short from " + folder.string());
    }
}

void Files::keepInMemory(const std::string& reason) {
    log_.write("data folder " + dataFolder_.string() + " is not writable (" + reason +
               "); progress is kept in memory only");
    memory_.emplace();
}

std::filesystem::path Files::join(const std::filesystem::path& folder, const std::string& name) {
    return folder / name;
}

bool Files::exists(const std::filesystem::path& path) const {
    if (memory_ && memory_->contains(memoryKey(path))) {
        return true;
    }
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

std::vector<std::uint8_t> Files::readAllBytes(const std::filesystem::path& path,
                                              std::size_t maxBytes) const {
    if (memory_) {
        const auto found = memory_->find(memoryKey(path));
        if (found != memory_->end()) {
            return found->second;
        }
    }
    if (const std::string problem = linkProblem(path, dataFolder_); !problem.empty()) {
        throw FileError("cannot read " + path.string() + ": " + problem);
    }
    return posix_file::readAll(path, maxBytes);
}

void Files::writeAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          Durability durability) {
    const bool flush = durability == Durability::Flushed;
    if (!memory_) {
        try {
            posix_file::writeAtomically(path, bytes, posix_file::Overwrite::anyEntry, flush);
            return;
        } catch (const FileError&) {
            std::error_code error;
            if (std::filesystem::is_directory(dataFolder_, error)) {
                throw;
            }
        }
        // The data folder went away while the game ran: it is made again, or the game goes on
        // in memory.
        const std::string reason = unusableReason(dataFolder_);
        if (reason.empty()) {
            log_.write("data folder " + dataFolder_.string() +
                       " was removed while the game ran; made it again");
            posix_file::writeAtomically(path, bytes, posix_file::Overwrite::anyEntry, flush);
            return;
        }
        keepInMemory(reason);
    }
    (*memory_)[memoryKey(path)].assign(bytes.begin(), bytes.end());
}

void Files::removeFile(const std::filesystem::path& path) {
    std::error_code error;
    if (memory_) {
        memory_->erase(memoryKey(path));
        // A folder that takes no new files may still let one go; where it does not, the file
        // stays as it was.
        std::filesystem::remove(path, error);
        return;
    }
    std::filesystem::remove(path, error);
    if (error && error != std::errc::no_such_file_or_directory) {
        throw FileError("cannot remove " + path.string() + ": " + error.message());
    }
}

std::vector<std::string> Files::listDataFolder() const {
    std::vector<std::string> names;
    if (memory_) {
        const std::filesystem::path folder = memoryKey(dataFolder_ / "");
        for (const auto& [path, bytes] : *memory_) {
            if (memoryKey(path.parent_path() / "") == folder) {
                names.push_back(path.filename().string());
            }
        }
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder_, error)) {
        std::error_code entryError;
        std::string name = entry.path().filename().string();
        if (entry.is_regular_file(entryError) && !posix_file::isTemporaryName(name) &&
            name != DataFolderLock::kFileName) {
            names.push_back(std::move(name));
        }
    }
    // A folder removed while the game runs holds nothing until the next write makes it, and one
    // that cannot be listed is no loss while its files live in memory.
    if (error && error != std::errc::no_such_file_or_directory && !memory_) {
        throw FileError("cannot list " + dataFolder_.string() + ": " + error.message());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace platform
