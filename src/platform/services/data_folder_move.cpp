#include "platform/services/data_folder_move.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "platform/services/data_folder_lock.hpp"
#include "platform/services/files.hpp"
#include "platform/services/posix_file.hpp"

// Why every point of the move can be cut. The old folder O is <folder>/tilepaint, inside the new
// folder N itself, so both are on one file system (checked) and each file moves by rename(2),
// which puts a name in N and takes it out of O in one step: at every instant a file is in O or
// in N, whole, never in both and never in neither. The steps:
//   0. Take N's lock before looking at either folder, and hold it to the end of the move. O's
//      lock alone cannot keep a second copy out: O and its lock file go away at the end of the
//      move, so a copy that looked at O a moment earlier would make them again, lock them and
//      take the move for one cut short (finishing it, or making O again as its own folder, or
//      failing to remove an O that is no longer empty). N and its lock stay; a copy started
//      meanwhile stops there with the in-use error and touches nothing. N's lock is let go as
//      the move returns and taken again for the run; one that comes in between finds no O and
//      the two then meet at the run's lock, where one of them stops.
//   1. Take O's lock, so that no older version of the game, which knows nothing of N's lock,
//      writes into O while its files move.
//   2. Write the marker N/.data-folder-move, flushed with its folder. Before it, nothing has
//      changed: a cut start begins again. Its presence tells the next start that the files in N
//      came from O and the move is to be finished, not that N has files of its own.
//   3. Rename each entry of O (but its lock) into N. Cut here, the next start finds the marker
//      and renames what is left.
//   4. Flush N and O, so the renames are on the disk before O goes.
//   5. Remove O's lock file and O, now empty, and flush N. Cut here, the next start finds the
//      marker and either an empty O, which it removes, or none.
//   6. Remove the marker. From then on there is no O and the move is over.
// No file is copied, so the move needs no room on the disk and takes no longer for large files.

namespace platform {

namespace {

constexpr const char* kOldName = "tilepaint";
constexpr const char* kMarkerName = ".data-folder-move";
constexpr const char* kKillVariable = "TILEPAINT_TEST_KILL_AT_MOVE_STEP";
constexpr const char* kPauseVariable = "TILEPAINT_TEST_PAUSE_AT_MOVE_STEP";

bool chosenStep(const char* variable, const char* step) {
    const char* chosen = std::getenv(variable);
    return chosen != nullptr && std::strcmp(chosen, step) == 0;
}

// The test hooks: at the step named, the program ends at once, as a kill would, or stops until
// it is sent SIGCONT.
void reached(const char* step) {
    if (chosenStep(kKillVariable, step)) {
        ::kill(::getpid(), SIGKILL);
    }
    if (chosenStep(kPauseVariable, step)) {
        ::kill(::getpid(), SIGSTOP);
    }
}

[[noreturn]] void fail(const std::string& what, int error) {
    throw FileError(what + ": " + std::strerror(error));
}

void removeName(const std::filesystem::path& path, bool folder) {
    if ((folder ? ::rmdir(path.c_str()) : ::unlink(path.c_str())) != 0 && errno != ENOENT) {
        fail("cannot remove " + path.string(), errno);
    }
}

// The names in the folder, sorted, but for its lock file.
std::vector<std::string> entriesOf(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (const std::string name = entry.path().filename().string();
            name != DataFolderLock::kFileName) {
            names.push_back(name);
        }
    }
    if (error) {
        fail("cannot list " + folder.string(), error.value());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// True when the new folder holds anything of its own: more than the old folder, the marker,
// its lock file and temporary files of cut writes.
bool holdsFilesOfItsOwn(const std::filesystem::path& folder) {
    const std::vector<std::string> names = entriesOf(folder);
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
        return name != kOldName && name != kMarkerName && !posix_file::isTemporaryName(name);
    });
}

// Why the files cannot move by rename, or an empty string.
std::string cannotMoveReason(const std::filesystem::path& old,
                             const std::filesystem::path& folder) {
    struct stat oldStatus {};
    struct stat newStatus {};
    if (::stat(old.c_str(), &oldStatus) != 0 || ::stat(folder.c_str(), &newStatus) != 0) {
        return std::strerror(errno);
    }
    if (oldStatus.st_dev != newStatus.st_dev) {
        return "it is on another file system";
    }
    for (const std::filesystem::path& each : {old, folder}) {
        if (const std::string reason = posix_file::probeWritable(each); !reason.empty()) {
            return each.string() + " is not writable (" + reason + ")";
        }
    }
    return {};
}

void moveEntries(const std::filesystem::path& old, const std::filesystem::path& folder) {
    bool first = true;
    for (const std::string& name : entriesOf(old)) {
        if (::rename((old / name).c_str(), (folder / name).c_str()) != 0) {
            fail("cannot move " + (old / name).string() + " to " + folder.string() +
                     " (the next start tries again)",
                 errno);
        }
        if (first) {
            reached("moved-one");
            first = false;
        }
    }
}

}  // namespace

std::filesystem::path moveDoubledDataFolder(const std::filesystem::path& folder, Log& log) {
    const DataFolderLock newFolderLock(folder);
    if (!newFolderLock.held()) {
        log.write("the data folder " + folder.string() +
                  " cannot be locked; a copy of the game started meanwhile is not kept out of "
                  "a move of the old data folder");
    }
    const std::filesystem::path old = folder / kOldName;
    const std::filesystem::path marker = folder / kMarkerName;
    struct stat status {};
    if (::lstat(old.c_str(), &status) == 0 && S_ISLNK(status.st_mode) &&
        std::filesystem::is_directory(old)) {
        log.write("the old data folder " + old.string() +
                  " is a symbolic link; it is used where it is, not moved");
        return old;
    }
    if (::lstat(old.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        if (std::filesystem::exists(marker)) {
            // A move that had got as far as removing the old folder.
            removeName(marker, false);
            posix_file::syncFolder(folder);
            log.write("finished moving the data folder's files from " + old.string() + " up into " +
                      folder.string());
        }
        return folder;
    }

    const DataFolderLock oldFolderLock(old);
    if (!oldFolderLock.held()) {
        log.write("the old data folder " + old.string() +
                  " cannot be locked; it is used where it is, not moved");
        return old;
    }
    const bool resumed = std::filesystem::exists(marker);
    if (!resumed) {
        if (entriesOf(old).empty()) {
            removeName(old / DataFolderLock::kFileName, false);
            removeName(old, true);
            return folder;
        }
        if (holdsFilesOfItsOwn(folder)) {
            log.write("the data folder " + folder.string() +
                      " already holds files; the old data folder " + old.string() +
                      " is left as it is");
            return folder;
        }
        if (const std::string reason = cannotMoveReason(old, folder); !reason.empty()) {
            log.write("the old data folder " + old.string() + " cannot be moved up (" + reason +
                      "); it is used where it is");
            return old;
        }
        posix_file::writeAtomically(marker, {});
    }
    reached("marked");
    moveEntries(old, folder);
    posix_file::syncFolder(folder);
    posix_file::syncFolder(old);
    reached("moved");
    removeName(old / DataFolderLock::kFileName, false);
    removeName(old, true);
    posix_file::syncFolder(folder);
    reached("old-removed");
    removeName(marker, false);
    posix_file::syncFolder(folder);
    log.write(std::string(resumed ? "finished moving" : "moved") +
              " the data folder's files from " + old.string() + " up into " + folder.string());
    return folder;
}

}  // namespace platform
