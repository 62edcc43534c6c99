/*
 * Builds the set of services for a run in layers: withCommonServices makes the parts every run
 * here has, onDesktop adds the share and its Android bridge, and forDesktop and forHeadless choose
 * launcher, pictures folder and vibrator. assemble skips the desktop layer and takes the caller's
 * parts instead. Later services are given references to earlier ones, so the order of construction
 * matters. A factory must set vibration_ and android_ before it returns, because their accessors
 * dereference them unchecked.
 */
#include "platform/services/services.hpp"

#include <utility>

#include "platform/services/desktop_android_bridge.hpp"
#include "platform/services/process_launcher.hpp"

namespace platform {

std::unique_ptr<Services> Services::withCommonServices(const std::filesystem::path& dataFolder,
                                                       bool echoLog,
                                                       const LauncherMaker& makeLauncher,
                                                       bool editor) {
    // The constructor is private, which make_unique could not reach, hence the plain new.
    std::unique_ptr<Services> services(new Services);
    services->log_ = std::make_unique<Log>(echoLog);
    // The log comes first because everything below is given a reference to it. The class declares
    // its members in this order too, so they are destroyed in reverse and the log goes last.
    services->files_ = std::make_unique<Files>(dataFolder, *services->log_);
    services->settings_ = std::make_unique<StoredSettings>(*services->files_, *services->log_);
    services->system_ =
        std::make_unique<System>(*services->log_, makeLauncher(*services->log_), editor);
    return services;
}

std::unique_ptr<Services> Services::onDesktop(const std::filesystem::path& dataFolder,
                                              const LauncherMaker& makeLauncher, bool editor,
                                              const std::filesystem::path& picturesFolder,
                                              DesktopShare::Kept kept) {
    auto services = withCommonServices(dataFolder, true, makeLauncher, editor);
    // The share uses the launcher that system_ holds, so a headless run's logging launcher serves
    // shares as well as URLs.
    services->desktopShare_ =
        std::make_unique<DesktopShare>(picturesFolder, services->system_->launcher(), kept);
    // The game's own files there are written atomically too.
    removeLeftoverTemporaries(picturesFolder, *services->log_);
    services->android_ = std::make_unique<DesktopAndroidBridge>(*services->desktopShare_);
    return services;
}

std::unique_ptr<Services> Services::forDesktop(const std::filesystem::path& dataFolder,
                                               bool editor) {
    auto services = onDesktop(
        dataFolder,
        [](Log&) -> std::unique_ptr<ProcessLauncher> { return std::make_unique<SpawnLauncher>(); },
        editor, DesktopShare::defaultFolder());
    services->vibration_ = std::make_unique<DesktopVibration>();
    return services;
}

std::unique_ptr<Services> Services::forHeadless(const std::filesystem::path& dataFolder,
                                                bool editor) {
    auto services = onDesktop(
        dataFolder,
        [](Log& log) -> std::unique_ptr<ProcessLauncher> {
            return std::make_unique<LoggingLauncher>(log);
        },
        editor, DesktopShare::headlessFolder(dataFolder));
    // Takes a plain pointer to the log, which services keeps owning.
    services->vibration_ = std::make_unique<RecordingVibration>(services->log_.get());
    return services;
}

std::unique_ptr<Services> Services::assemble(const std::filesystem::path& dataFolder, bool echoLog,
                                             bool editor,
                                             std::unique_ptr<ProcessLauncher> (*makeLauncher)(Log&),
                                             std::unique_ptr<Vibration> vibration,
                                             std::unique_ptr<AndroidBridge> android) {
    // desktopShare_ stays null on this path, so callers of desktopShare() must test for it.
    auto services = withCommonServices(dataFolder, echoLog, makeLauncher, editor);
    services->vibration_ = std::move(vibration);
    services->android_ = std::move(android);
    return services;
}

}  // namespace platform
