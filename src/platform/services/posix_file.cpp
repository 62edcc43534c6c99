#include "platform/services/posix_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "platform/services/files.hpp"

namespace platform::posix_file {

namespace {

[[noreturn]] void fail(const char* action, const std::filesystem::path& path, int error) {
    throw FileError(std::string("cannot ") + action + " " + path.string() + ": " +
                    std::strerror(error));
}

// Closes on every path out, so no descriptor leaks when a step throws.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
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
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// A new file next to path that no one else uses: ".<name>.tmp-<pid>-<n>", the name cut short
// so that the sibling of a long but valid name is still a valid name.
Descriptor createSibling(const std::filesystem::path& path, std::filesystem::path& sibling) {
    static std::atomic<unsigned> counter{0};
    const std::string name = path.filename().string().substr(0, 64);
    for (;;) {
        sibling = path.parent_path() / ("." + name + ".tmp-" + std::to_string(::getpid()) + "-" +
                                        std::to_string(counter++));
        const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return 0;
}

// Makes the rename itself durable; a folder that cannot be synced still holds the new file.
void syncFolder(const std::filesystem::path& folder) {
    const Descriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        ::fsync(fd.get());
    }
}

}  // namespace

std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        fail("read", path, errno);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        fail("read", path, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        fail("read", path, EISDIR);
    }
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
    }
}

void writeAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                     bool flush) {
    std::filesystem::path sibling;
    Descriptor fd = createSibling(path, sibling);
    if (fd.get() < 0) {
        fail("write", path, errno);
    }
    int error = writeAll(fd.get(), bytes);
    if (error == 0 && flush && ::fsync(fd.get()) != 0) {
        error = errno;
    }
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
    if (flush) {
        syncFolder(path.parent_path());
    }
}

std::string probeWritable(const std::filesystem::path& folder) {
    std::filesystem::path probe;
    Descriptor fd = createSibling(folder / "write-probe", probe);
    if (fd.get() < 0) {
        return std::strerror(errno);
    }
    fd.close();
    ::unlink(probe.c_str());
    return {};
}

}  // namespace platform::posix_file
