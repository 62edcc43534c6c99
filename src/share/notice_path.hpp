#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// The longest path a notice shows: it fits one line of the notices on the narrowest canvas, so
// "Saved to" and the path take two lines at most in every language.
inline constexpr std::size_t kNoticePathCharacters = 44;

// A file's path as a notice tells it: the home folder as "~" and, when it is still longer than
// `most` characters, the folders between its first and its last few left out
// ("/tmp/.../Pictures/tilepaint/2026-12-25-101500.png"); a file name too long even for that
// keeps its end. Never cut in the middle of a folder's name.
std::string pathForNotice(const std::filesystem::path& path, const std::filesystem::path& home,
                          std::size_t most = kNoticePathCharacters);

// The same, with the home folder from $HOME.
std::string pathForNotice(const std::filesystem::path& path);

namespace platform {
class DesktopShare;
}

// What a notice says of a file the game wrote for the player, in the player's language: `saved`
// ("... to %s") with pathForNotice(file), or, where the share's folder is out of the player's
// reach (a browser's), `handedOver` ("... as %s") with the file's name, the one the share sheet
// or the download gives it. Without a share (a phone's), the file is where the player finds it.
// Both English texts are marked with trLater.
std::string noticeForFile(const platform::DesktopShare* share, const std::filesystem::path& file,
                          const char* saved, const char* handedOver);
