#pragma once

#include <filesystem>
#include <stdexcept>

namespace platform {

// Another running copy of the game holds the data folder.
class DataFolderInUseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps a second copy of the game off a data folder that a running one uses, so the two never
// overwrite each other's progress: an exclusive lock on the empty file ".lock" in the folder,
// which the kernel drops when the process ends however it ends, so a killed copy never leaves
// the folder held. Where that file can be neither made nor opened (a read-only folder that
// never held one, a data folder that is not a folder) no copy can hold the folder; every copy
// then keeps its files in memory, where it overwrites nothing.
class DataFolderLock {
public:
    static constexpr const char* kFileName = ".lock";

    // Makes the folder when missing and takes its lock. Throws DataFolderInUseError naming the
    // folder when another process holds it.
    explicit DataFolderLock(const std::filesystem::path& folder);
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // True when this process holds the folder; false where no lock file could be opened.
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace platform
