/*
 * Gives each test a temporary folder with data and dumps inside, and can put a small tmpfs on the
 * data folder. mountTmpfs() has to succeed before makeReadOnly() can. Both report trouble as text,
 * so the caller decides what to do about it.
 */
#include "support/data_folder_fixture.hpp"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "support/engine_fixture.hpp"

namespace {

constexpr const char* kTmpfsOptions = "size=2m";

}  // namespace

DataFolderFixture::DataFolderFixture(const std::string& prefix)
    : folder_(makeTempFolder(prefix)), data_(folder_ / "data"), dumps_(folder_ / "dumps") {
    std::filesystem::create_directories(data_);
    std::filesystem::create_directories(dumps_);
}

DataFolderFixture::~DataFolderFixture() {
    // A mount point cannot be deleted, so it goes before remove_all. MNT_DETACH takes it off the
    // tree even while files on it are still open.
    if (mounted_) {
        ::umount2(data_.c_str(), MNT_DETACH);
    }
    std::filesystem::remove_all(folder_);
}

std::string DataFolderFixture::mountTmpfs() {
    if (::mount("tmpfs", data_.c_str(), "tmpfs", 0, kTmpfsOptions) != 0) {
        return std::string("cannot mount a tmpfs here (") + std::strerror(errno) + ")";
    }
    mounted_ = true;
    return {};
}

std::string DataFolderFixture::makeReadOnly() {
    if (!mounted_ ||
        ::mount("tmpfs", data_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, kTmpfsOptions) != 0) {
        return std::string("cannot make the tmpfs read-only (") + std::strerror(errno) + ")";
    }
    return {};
}
