// The browser's services; the rest of Services is in services.cpp.

#include <memory>

#include "platform/services/services.hpp"
#include "platform/services/web_launcher.hpp"
#include "platform/services/web_vibration.hpp"

namespace platform {

std::unique_ptr<Services> Services::forWeb(const std::filesystem::path& dataFolder,
                                           const std::filesystem::path& shareFolder,
                                           WebPage& page) {
    auto services = onDesktop(
        dataFolder,
        [&page](Log&) -> std::unique_ptr<ProcessLauncher> {
            return std::make_unique<WebLauncher>(page);
        },
        false, shareFolder, DesktopShare::Kept::Opened);
    services->system_->refuseQuit();
    services->vibration_ = std::make_unique<WebVibration>(page);
    return services;
}

}  // namespace platform
