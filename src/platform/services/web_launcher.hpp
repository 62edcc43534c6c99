#pragma once

#include "platform/services/process_launcher.hpp"
#include "platform/services/web_bridge.hpp"

namespace platform {

// A browser starts no programs: the desktop's opener (xdg-open) becomes the page's. An https://
// address opens in a new tab; a file (a share's copy) is handed to the player with its type,
// through the share sheet or as a download. Anything else throws std::system_error, as a
// program that cannot be started does.
class WebLauncher : public ProcessLauncher {
public:
    explicit WebLauncher(WebBridge& bridge) : bridge_(bridge) {}
    void launch(const std::vector<std::string>& argv) override;

private:
    WebBridge& bridge_;
};

// The type a file is shared with, from its extension: image/png, image/gif, else
// application/octet-stream.
std::string mimeTypeOf(const std::string& fileName);

}  // namespace platform
