#include "platform/services/web_launcher.hpp"

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <system_error>

#include "platform/services/posix_file.hpp"

namespace platform {

namespace {

// As large as a desktop share may be: a screenshot of the largest screen the game opens.
constexpr std::size_t kMaxOfferedBytes = std::size_t{512} << 20;

}  // namespace

// Only the last extension counts, and its case matters: "a.b.png" gives image/png, "A.PNG" gives
// application/octet-stream.
std::string mimeTypeOf(const std::string& fileName) {
    const std::string extension = std::filesystem::path(fileName).extension().string();
    if (extension == ".png") {
        return "image/png";
    }
    if (extension == ".gif") {
        return "image/gif";
    }
    return "application/octet-stream";
}

void WebLauncher::launch(const std::vector<std::string>& argv) {
    if (argv.size() != 2 || argv[0] != "xdg-open") {
        throw std::system_error(
            ENOENT, std::generic_category(),
            "a browser starts no program" + (argv.empty() ? std::string() : " such as " + argv[0]));
    }
    const std::string& target = argv[1];
    if (target.starts_with("https://")) {
        bridge_.openTab(target);
        return;
    }
    const std::filesystem::path file(target);
    // The bytes are a temporary, so the span offerFile receives is valid only until that call
    // returns.
    bridge_.offerFile(file.filename().string(), mimeTypeOf(target),
                      posix_file::readAll(file, kMaxOfferedBytes));
}

}  // namespace platform
