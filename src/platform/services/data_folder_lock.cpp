#include "platform/services/data_folder_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace platform {

namespace {

// The lock file, made when missing; read-only when the folder takes no new files but holds
// one already (a lock needs no write access). -1 when neither works.
int openLockFile(const std::filesystem::path& file) {
    // Close on exec, so a program the game starts (the picture viewer) never inherits the lock
    // and keeps the folder held after the game has ended.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd >= 0) {
        return fd;
    }
    return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
}

}  // namespace

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    fd_ = openLockFile(folder / kFileName);
    if (fd_ < 0) {
        return;
    }
    int result = 0;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) {
        return;
    }
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
        throw DataFolderInUseError("the data folder " + folder.string() +
                                   " is in use by another running copy of the game; close "
                                   "that one first, or give another folder with --data-dir");
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace platform
