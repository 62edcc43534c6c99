// The browser's services; the rest of Services is in services.cpp.

#include <memory>

#include "platform/services/services.hpp"
#include "platform/services/web_launcher.hpp"
#include "platform/services/web_vibration.hpp"

namespace platform {

// Builds on the desktop services. The launcher and the vibration both keep a reference to bridge,
// so it must outlive the returned services.
std::unique_ptr<Services> Services::forWeb(const std::filesystem::path& dataFolder,
                                           const std::filesystem::path& shareFolder,
                                           WebBridge& bridge) {
    auto services = onDesktop(
        dataFolder,
        [&bridge](Log&) -> std::unique_ptr<ProcessLauncher> {
            return std::make_unique<WebLauncher>(bridge);
        },
        false, shareFolder, DesktopShare::Kept::Opened);
    services->system_->refuseQuit();
    // Takes the place of whatever vibration onDesktop left there, so it has to come after that
    // call.
    services->vibration_ = std::make_unique<WebVibration>(bridge);
    return services;
}

}  // namespace platform
