/*
 * Reads a photo's bytes and proves they belong to one unchanged file. The path is looked up with
 * stat before and after the read, and the two identities must agree, so a file still being copied
 * or swapped midway is refused. The kind of file is checked before the reader runs, and every
 * failure leaves as a PhotoError worded for the player.
 */
#include "conversion/photo_file.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "conversion/photo_decoding.hpp"
#include "platform/services/files.hpp"
#include "platform/services/posix_file.hpp"

namespace {

// What tells one version of a file from another.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    bool operator==(const Identity& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

// The file's identity; errno is set when there is none.
bool identify(const std::filesystem::path& path, Identity& identity, mode_t& mode) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return false;
    }
    identity = {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
    mode = status.st_mode;
    return true;
}

}  // namespace

std::vector<std::uint8_t> readPhotoFile(const std::filesystem::path& path,
                                        const ReadWholeFile& read) {
    Identity before;
    mode_t mode = 0;
    if (!identify(path, before, mode)) {
        // ENOTDIR means a part of the path above the file is not a folder, so for the player the
        // file is just as absent.
        if (errno == ENOENT || errno == ENOTDIR) {
            throw PhotoError("There is no file there");
        }
        throw PhotoError(std::string("The file cannot be read: ") + std::strerror(errno));
    }
    if (!S_ISREG(mode)) {
        throw PhotoError("This is not a file: " + platform::posix_file::kindOf(mode));
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = read ? read(path) : platform::posix_file::readAll(path, kMaxPhotoFileBytes);
    } catch (const platform::FileError& error) {
        // The lookup is repeated to tell a file deleted during the read from one that is there but
        // unreadable; only the latter passes on the reader's own words.
        Identity now;
        if (!identify(path, now, mode)) {
            throw PhotoError("The file went away while it was read");
        }
        throw PhotoError(std::string("The file cannot be read: ") + error.what());
    }
    Identity after;
    if (!identify(path, after, mode)) {
        throw PhotoError("The file went away while it was read");
    }
    // The byte count is compared too: 1000 bytes read from a file of 1200 are refused even when
    // both lookups agree.
    if (!(after == before) || static_cast<off_t>(bytes.size()) != after.size) {
        throw PhotoError("The file changed while it was read; try again once it is complete");
    }
    return bytes;
}
