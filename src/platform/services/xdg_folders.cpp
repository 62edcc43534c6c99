#include "platform/services/xdg_folders.hpp"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/files.hpp"
#include "platform/services/posix_file.hpp"

namespace platform {

namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR=";
// A user-dirs.dirs file holds a handful of short lines; a larger one is not read.
constexpr std::size_t kMaxUserDirsBytes = std::size_t{64} << 10;

std::filesystem::path home() {
    const char* value = std::getenv("HOME");
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}

// The folder under the variable, else `fallback` under home; empty without either.
std::filesystem::path xdgFolderOr(const char* variable, const char* fallback) {
    const std::filesystem::path folder = xdgFolder(variable);
    if (!folder.empty()) {
        return folder;
    }
    const std::filesystem::path base = home();
    return base.empty() ? base : base / fallback;
}

// A value between quotes: "$HOME" and what follows it, or a plain path.
struct QuotedFolder {
    bool underHome = false;
    std::string path;
};

// The value of "...", with backslashes taking the next character; nothing when it is
// unquoted, ends early, is followed by more than blanks, or holds what a shell would expand
// ($ other than the leading $HOME, `).
std::optional<QuotedFolder> quotedFolder(std::string_view text) {
    if (!text.starts_with('"')) {
        return std::nullopt;
    }
    QuotedFolder folder;
    std::size_t at = 1;
    if (text.substr(at).starts_with("$HOME")) {
        folder.underHome = true;
        at += 5;
    }
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\\' && at + 1 < text.size()) {
            folder.path += text[++at];
        } else if (c == '"') {
            if (text.find_first_not_of(" \t\r", at + 1) != std::string_view::npos) {
                return std::nullopt;
            }
            return folder;
        } else if (c == '$' || c == '`') {
            return std::nullopt;
        } else {
            folder.path += c;
        }
    }
    return std::nullopt;
}

// The folder one XDG_PICTURES_DIR line's value names, or an empty path.
std::filesystem::path picturesValue(std::string_view text, const std::filesystem::path& home) {
    const std::optional<QuotedFolder> folder = quotedFolder(text);
    if (!folder) {
        return {};
    }
    if (!folder->underHome) {
        return folder->path.starts_with('/') ? std::filesystem::path(folder->path)
                                             : std::filesystem::path();
    }
    // "$HOME" alone, or "$HOME/...": not "$HOMEWORK".
    if (home.empty() || !(folder->path.empty() || folder->path.starts_with('/'))) {
        return {};
    }
    return std::filesystem::path(home.string() + folder->path);
}

}  // namespace

std::filesystem::path xdgFolder(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr) {
        return {};
    }
    std::filesystem::path folder(value);
    return folder.is_absolute() ? folder : std::filesystem::path();
}

void forgetUnusableXdgFolders() {
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"}) {
        if (std::getenv(variable) != nullptr && xdgFolder(variable).empty()) {
            ::unsetenv(variable);
        }
    }
}

std::filesystem::path dataHome() {
    return xdgFolderOr("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path configHome() {
    return xdgFolderOr("XDG_CONFIG_HOME", ".config");
}

std::filesystem::path picturesFolderInUserDirs(std::string_view text,
                                               const std::filesystem::path& home) {
    std::filesystem::path found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
        if (line.starts_with(kPicturesKey)) {
            if (std::filesystem::path folder =
                    picturesValue(line.substr(kPicturesKey.size()), home);
                !folder.empty()) {
                found = std::move(folder);
            }
        }
    }
    return found;
}

std::filesystem::path picturesFolder() {
    if (std::filesystem::path folder = xdgFolder("XDG_PICTURES_DIR"); !folder.empty()) {
        return folder;
    }
    const std::filesystem::path config = configHome();
    if (!config.empty()) {
        try {
            const std::vector<std::uint8_t> bytes =
                posix_file::readAll(config / "user-dirs.dirs", kMaxUserDirsBytes);
            const std::string text(bytes.begin(), bytes.end());
            if (std::filesystem::path folder = picturesFolderInUserDirs(text, home());
                !folder.empty()) {
                return folder;
            }
        } catch (const FileError&) {
            // No such file, or one that cannot be read: the desktop sets no pictures folder.
        }
    }
    return home() / "Pictures";
}

}  // namespace platform
