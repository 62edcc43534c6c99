#include <memory>

#include "platform/services/process_launcher.hpp"
#include "platform/services/services.hpp"

namespace platform {

std::unique_ptr<Services> Services::forWeb(const std::filesystem::path& dataFolder) {
    auto services = onDesktop(
        dataFolder,
        [](Log& log) -> std::unique_ptr<ProcessLauncher> {
            return std::make_unique<LoggingLauncher>(log);
        },
        false, DesktopShare::headlessFolder(dataFolder));
    services->vibration_ = std::make_unique<DesktopVibration>();
    return services;
}

}  // namespace platform
