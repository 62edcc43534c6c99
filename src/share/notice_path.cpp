/*
 * Shortens a path for a notice and picks the sentence that goes with it. The path is normalised
 * and its home folder becomes "~"; if it is still too long, the first folder and the file name
 * stay and the last folders are added back while they fit.
 */
#include "share/notice_path.hpp"

#include <cstdlib>

#include "platform/services/desktop_share.hpp"
#include "store/translation.hpp"

namespace {

constexpr const char* kLeftOut = "...";

std::string homeAsTilde(const std::string& path, const std::filesystem::path& home) {
    const std::string folder = home.lexically_normal().string();
    // With "/" as home, every absolute path would wrongly turn into "~/...".
    if (folder.empty() || folder == "/") {
        return path;
    }
    // The closing slash keeps a home of /home/a from matching /home/ab/x.
    const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
    return path.starts_with(prefix) ? "~/" + path.substr(prefix.size()) : path;
}

}  // namespace

std::string pathForNotice(const std::filesystem::path& path, const std::filesystem::path& home,
                          std::size_t most) {
    const std::string shown = homeAsTilde(path.lexically_normal().string(), home);
    if (shown.size() <= most) {
        return shown;
    }
    // The first folder ("~", "/tmp") says where it is, the last ones what it is.
    const std::size_t firstEnd = shown.find('/', 1);
    const std::string first = shown.substr(0, firstEnd);
    const std::string name = shown.substr(shown.rfind('/') + 1);
    const std::string lead = first + "/" + kLeftOut;
    if (lead.size() + 1 + name.size() > most) {
        // The dots take 3 of the places: a limit of 44 keeps the name's last 41.
        const std::size_t kept = most > 3 ? most - 3 : 0;
        return kLeftOut + name.substr(name.size() > kept ? name.size() - kept : 0);
    }
    std::string tail = name;
    // Goes from the last folder towards the first and stops at firstEnd, as the first folder is
    // already in the lead.
    for (std::size_t end = shown.rfind('/'); end != std::string::npos && end > firstEnd;) {
        const std::size_t start = shown.rfind('/', end - 1);
        const std::string folder = shown.substr(start + 1, end - start - 1);
        if (lead.size() + 1 + folder.size() + 1 + tail.size() > most) {
            break;
        }
        tail = folder + "/" + tail;
        end = start;
    }
    return lead + "/" + tail;
}

std::string pathForNotice(const std::filesystem::path& path) {
    const char* home = std::getenv("HOME");
    // Without HOME the home folder is empty, which homeAsTilde takes as none.
    return pathForNotice(path, home != nullptr ? std::filesystem::path(home) : "");
}

std::string noticeForFile(const platform::DesktopShare* share, const std::filesystem::path& file,
                          const char* saved, const char* handedOver) {
    if (share != nullptr && !share->playerReachesFolder()) {
        return tr(handedOver, file.filename().string());
    }
    return tr(saved, pathForNotice(file));
}
