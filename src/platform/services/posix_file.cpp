/*
 * Reads and replaces whole files through POSIX calls, turning a failed read or write step into a
 * FileError. A read checks type and size before it takes the contents; a write goes through a
 * sibling made by createSibling, then writeAll, fsync, close and a rename over the target. The
 * sibling's name carries the process id, which temporaryOwner reads back, so a later run can tell
 * whose leftovers it may delete. That cleanup must come before this process's first write, since
 * it takes its own id for an earlier run's.
 */
#include "platform/services/posix_file.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <system_error>

#include "platform/services/files.hpp"

namespace platform::posix_file {

namespace {

[[noreturn]] void failBecause(const char* action, const std::filesystem::path& path,
                              const std::string& reason) {
    throw FileError(std::string("cannot ") + action + " " + path.string() + ": " + reason);
}

[[noreturn]] void fail(const char* action, const std::filesystem::path& path, int error) {
    failBecause(action, path, std::strerror(error));
}

void requireRegular(const char* action, const std::filesystem::path& path,
                    const struct stat& status) {
    if (!S_ISREG(status.st_mode)) {
        failBecause(action, path, kindOf(status.st_mode));
    }
}

void requireAtMost(const std::filesystem::path& path, std::size_t size, std::size_t maxBytes) {
    if (size > maxBytes) {
        failBecause("read", path,
                    "it holds " + std::to_string(size) + " bytes, more than the " +
                        std::to_string(maxBytes) + " it may hold");
    }
}

constexpr std::string_view kTemporaryMark = ".tmp-";

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The writer's process id from a temporary file's name, or -1 for any other name.
pid_t temporaryOwner(const std::string& name) {
    // The last mark counts, because the target's own name may contain the same text. A mark below
    // 2 leaves no name after the leading dot: ".a.tmp-12-3" has it at 2 and yields 12, while
    // ".tmp-12-3" has it at 0 and yields -1.
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (name.empty() || name.front() != '.' || mark == std::string::npos || mark < 2) {
        return -1;
    }
    const std::string_view rest = std::string_view(name).substr(mark + kTemporaryMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !allDigits(rest.substr(0, dash)) ||
        !allDigits(rest.substr(dash + 1))) {
        return -1;
    }
    pid_t pid = -1;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dash, pid);
    // from_chars reports a number too large for pid_t as an error, so such a name gets -1 and not
    // a wrapped id.
    return error == std::errc() && end == rest.data() + dash ? pid : -1;
}

// Closes on every path out, so no descriptor leaks when a step throws.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    // A copy would close the same number twice, the second time perhaps on a descriptor opened
    // since.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and reports close's own error, which can be the first sign of a failed write.
    int close() {
        const int result = ::close(fd_);
        // Cleared even when close failed, so the destructor does not close the number again.
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// A new file next to path that no one else uses: ".<name>.tmp-<pid>-<n>", the name cut short
// so that the sibling of a long but valid name is still a valid name.
Descriptor createSibling(const std::filesystem::path& path, std::filesystem::path& sibling) {
    // One counter for the whole process, atomic so that threads writing at once take different
    // numbers.
    static std::atomic<unsigned> counter{0};
    const std::string name = path.filename().string().substr(0, 64);
    for (;;) {
        sibling =
            path.parent_path() / ("." + name + std::string(kTemporaryMark) +
                                  std::to_string(::getpid()) + "-" + std::to_string(counter++));
        const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // O_EXCL turns a name already taken into EEXIST, and the loop tries the next number. Any
        // other error leaves with a negative descriptor, and the caller reads the reason from
        // errno.
        if (fd >= 0 || errno != EEXIST) {
            return Descriptor(fd);
        }
    }
}

int writeAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        // write may take fewer bytes than offered: after 4 of 10, the next round starts at the
        // fifth byte with 6 left.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

}  // namespace

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "it is a FIFO";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket";
    }
    if (S_ISLNK(mode)) {
        return "it is a symbolic link";
    }
    return "it is not a regular file";
}

void syncFolder(const std::filesystem::path& folder) {
    // parent_path gives an empty folder for a bare file name, which means the current one.
    const Descriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

std::vector<std::uint8_t> readAll(const std::filesystem::path& path, std::size_t maxBytes) {
    struct stat named {};
    if (::stat(path.c_str(), &named) != 0) {
        fail("read", path, errno);
    }
    requireRegular("read", path, named);
    // Non-blocking, so that a FIFO put in its place since the look above cannot stall the game.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        fail("read", path, errno);
    }
    // The name may lead to another file by now than the one stat saw, so type and size are taken
    // again from the open descriptor, the file that will be read. The size test also has to
    // precede the reserve, which would otherwise ask for as much memory as the file claims.
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        fail("read", path, errno);
    }
    requireRegular("read", path, status);
    requireAtMost(path, static_cast<std::size_t>(status.st_size), maxBytes);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t count = ::read(fd.get(), chunk, sizeof chunk);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("read", path, errno);
        }
        if (count == 0) {
            return bytes;
        }
        bytes.insert(bytes.end(), chunk, chunk + count);
        // A file that grows while it is read is held to the same limit.
        requireAtMost(path, bytes.size(), maxBytes);
    }
}

void writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     Overwrite overwrite, bool flush) {
    struct stat existing {};
    // lstat looks at the name itself, so a symbolic link is refused here even when it leads to a
    // regular file. When nothing stands under the name, the check is passed over.
    if (overwrite == Overwrite::regularFileOnly && ::lstat(path.c_str(), &existing) == 0) {
        requireRegular("write", path, existing);
    }
    std::filesystem::path sibling;
    Descriptor fd = createSibling(path, sibling);
    if (fd.get() < 0) {
        fail("write", path, errno);
    }
    int error = writeAll(fd.get(), bytes);
    if (error == 0 && flush && ::fsync(fd.get()) != 0) {
        error = errno;
    }
    // Closed before the rename, so that an error first reported by close still keeps the old file
    // in place. An earlier error from writing or flushing is the one reported.
    const int closeError = fd.close();
    if (error == 0) {
        error = closeError;
    }
    if (error == 0 && ::rename(sibling.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(sibling.c_str());
        fail("write", path, error);
    }
    // Flushing the file covered its bytes, not its new name, so the folder is flushed too, and
    // only after the rename.
    if (flush) {
        syncFolder(path.parent_path());
    }
}

std::string probeWritable(const std::filesystem::path& folder) {
    std::filesystem::path probe;
    // The probe is named like any other sibling, so one left by a crash is removed with the
    // leftover temporaries.
    Descriptor fd = createSibling(folder / "write-probe", probe);
    if (fd.get() < 0) {
        return std::strerror(errno);
    }
    fd.close();
    ::unlink(probe.c_str());
    return {};
}

bool isTemporaryName(const std::string& name) {
    return temporaryOwner(name) >= 0;
}

// Signal 0 sends nothing and only asks whether the owner exists. ESRCH alone counts as gone; a
// process of another user gives EPERM, so its file stays. A folder that cannot be opened gives an
// empty range and the result 0.
int removeLeftoverTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const pid_t owner = temporaryOwner(entry.path().filename().string());
        struct stat status {};
        if (owner < 0 || ::lstat(entry.path().c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        // This process has written nothing yet, so a name with its id is an earlier run's.
        const bool ownerGone = owner == ::getpid() || (::kill(owner, 0) != 0 && errno == ESRCH);
        if (ownerGone && ::unlink(entry.path().c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace platform::posix_file
