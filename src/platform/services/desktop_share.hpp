#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/services/process_launcher.hpp"

namespace platform {

// How the desktop shares a picture: a copy goes into the user's pictures folder, where the
// player can find it again, and the desktop's default viewer opens the copy.
class DesktopShare {
public:
    // What becomes of a file the game keeps there (keep): it stays for the player to find, or,
    // where the player cannot reach the folder (a browser's files), it is opened as a share is.
    enum class Kept { Stay, Opened };

    DesktopShare(std::filesystem::path folder, ProcessLauncher& launcher, Kept kept = Kept::Stay)
        : folder_(std::move(folder)), launcher_(launcher), kept_(kept) {}

    // tilepaint in the desktop's pictures folder (platform::picturesFolder: $XDG_PICTURES_DIR,
    // else the one user-dirs.dirs sets, else $HOME/Pictures).
    static std::filesystem::path defaultFolder();
    // For headless runs, which must not fill the user's own pictures folder (so user-dirs.dirs
    // is not read):
    // $XDG_PICTURES_DIR/tilepaint when it is an absolute path, else
    // <dataFolder>/Pictures/tilepaint.
    static std::filesystem::path headlessFolder(const std::filesystem::path& dataFolder);

    const std::filesystem::path& folder() const { return folder_; }
    // Whether the player can open the folder (not in a browser, where what is written there is
    // handed over as a share or a download, by its name).
    bool playerReachesFolder() const { return kept_ == Kept::Stay; }

    // Copies the file into the folder (made when missing; the copy is written atomically and
    // keeps the file's name) and opens the copy. Returns the copy's path. Throws FileError when
    // the file cannot be read or the copy written, and std::system_error when the viewer cannot
    // be started (the copy stays).
    std::filesystem::path share(const std::filesystem::path& file);

    // Writes a file of the game's own under this name into the folder (made when missing;
    // written atomically), opened only with Kept::Opened. Returns its path; throws FileError
    // (and std::system_error when it is to be opened and cannot be).
    std::filesystem::path keep(const std::string& name, std::span<const std::uint8_t> bytes);

    // Where the last share put its copy; nothing before the first.
    const std::optional<std::filesystem::path>& lastCopy() const { return lastCopy_; }

private:
    // The file written atomically into the folder, made when missing.
    std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes);

    std::filesystem::path folder_;
    ProcessLauncher& launcher_;
    Kept kept_;
    std::optional<std::filesystem::path> lastCopy_;
};

}  // namespace platform
