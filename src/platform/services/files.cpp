#include "platform/services/files.hpp"

#include <algorithm>
#include <system_error>
#include <utility>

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

}  // namespace

Files::Files(std::filesystem::path dataFolder, Log& log) : dataFolder_(std::move(dataFolder)) {
    const std::string reason = unusableReason(dataFolder_);
    if (!reason.empty()) {
        log.write("data folder " + dataFolder_.string() + " is not writable (" + reason +
                  "); progress is kept in memory only");
        memory_.emplace();
    }
}

std::filesystem::path Files::join(const std::filesystem::path& folder, const std::string& name) {
    return folder / name;
}

bool Files::exists(const std::filesystem::path& path) const {
    if (memory_ && memory_->contains(memoryKey(path))) {
        return true;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::vector<std::uint8_t> Files::readAllBytes(const std::filesystem::path& path) const {
    if (memory_) {
        const auto found = memory_->find(memoryKey(path));
        if (found != memory_->end()) {
            return found->second;
        }
    }
    return posix_file::readAll(path);
}

void Files::writeAllBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                          Durability durability) {
    if (memory_) {
        (*memory_)[memoryKey(path)].assign(bytes.begin(), bytes.end());
        return;
    }
    posix_file::writeAtomically(path, bytes, durability == Durability::Flushed);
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
        if (entry.is_regular_file(entryError)) {
            names.push_back(entry.path().filename().string());
        }
    }
    // A folder that cannot be listed is no loss while its files live in memory.
    if (error && !memory_) {
        throw FileError("cannot list " + dataFolder_.string() + ": " + error.message());
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace platform
