/*
 * Writes pictures into one folder and has xdg-open show them where that is wanted. share() and
 * keep() both go through write(), and the viewer is launched only after it returns, so it is given
 * a finished file. The two static functions only work out a folder; the object uses the one its
 * constructor was given.
 */
#include "platform/services/desktop_share.hpp"

#include <system_error>

#include "platform/services/files.hpp"
#include "platform/services/posix_file.hpp"
#include "platform/services/xdg_folders.hpp"

namespace platform {

namespace {

constexpr const char* kGameFolder = "tilepaint";

}  // namespace

std::filesystem::path DesktopShare::defaultFolder() {
    return picturesFolder() / kGameFolder;
}

std::filesystem::path DesktopShare::headlessFolder(const std::filesystem::path& dataFolder) {
    const std::filesystem::path pictures = xdgFolder("XDG_PICTURES_DIR");
    // With no usable variable, a data folder /tmp/run gives /tmp/run/Pictures/tilepaint.
    return (pictures.empty() ? dataFolder / "Pictures" : pictures) / kGameFolder;
}

namespace {

// A screenshot of the largest screen the game opens (8192 x 8192), however it is encoded.
constexpr std::size_t kMaxSharedBytes = std::size_t{512} << 20;

}  // namespace

std::filesystem::path DesktopShare::share(const std::filesystem::path& file) {
    // Read in full before anything is written, so an unreadable file leaves the folder untouched.
    // The limit of 536870912 bytes is twice 8192 x 8192 pixels at 4 bytes each.
    const std::vector<std::uint8_t> bytes = posix_file::readAll(file, kMaxSharedBytes);
    const std::filesystem::path copy = write(file.filename().string(), bytes);
    // Stored before the launch, which may throw, so lastCopy() names the copy even when no viewer
    // starts.
    lastCopy_ = copy;
    launcher_.launch({"xdg-open", copy.string()});
    return copy;
}

std::filesystem::path DesktopShare::keep(const std::string& name,
                                         std::span<const std::uint8_t> bytes) {
    const std::filesystem::path path = write(name, bytes);
    if (kept_ == Kept::Opened) {
        launcher_.launch({"xdg-open", path.string()});
    }
    return path;
}

std::filesystem::path DesktopShare::write(const std::string& name,
                                          std::span<const std::uint8_t> bytes) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) {
        throw FileError("cannot make the pictures folder " + folder_.string() + ": " +
                        error.message());
    }
    // Absolute, so the viewer never mistakes a name starting with "-" for an option.
    const std::filesystem::path path = std::filesystem::absolute(folder_ / name);
    posix_file::writeAtomically(path, bytes);
    return path;
}

}  // namespace platform
