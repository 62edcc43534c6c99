#pragma once

#include <filesystem>

#include "platform/services/log.hpp"

namespace platform {

// Earlier versions kept the data folder one level too deep, in <dataHome>/tilepaint/tilepaint.
// Moves what that folder holds up into <dataHome>/tilepaint, its parent, once; a move cut short
// (by a kill, a crash, a power cut) is finished at the next start and no file is ever lost on
// the way. Returns the folder the game is to use:
// - the new one: after the move, when there is no old folder, or when the new one already
//   holds files of its own (the old one is then left as it is, with one log line);
// - the old one, with one log line, where no move can be made safely: the old folder is a
//   symbolic link, on another file system than its parent, not writable or not lockable.
// Throws DataFolderInUseError when another running copy holds either folder (or is moving the
// old one), and FileError when the move fails half-way (the next start takes it up again).
//
// Set TILEPAINT_TEST_KILL_AT_MOVE_STEP to a step's name ("marked", "moved-one", "moved",
// "old-removed") to have the program kill itself there, or TILEPAINT_TEST_PAUSE_AT_MOVE_STEP to
// have it stop there until it is sent SIGCONT: test hooks, for checking that every step can be
// cut and that no second copy steps in.
std::filesystem::path moveDoubledDataFolder(const std::filesystem::path& folder, Log& log);

}  // namespace platform
