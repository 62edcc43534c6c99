#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/services/android_bridge.hpp"
#include "platform/services/desktop_share.hpp"
#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "platform/services/stored_settings.hpp"
#include "platform/services/system.hpp"
#include "platform/services/vibration.hpp"
#include "platform/services/web_bridge.hpp"

namespace platform {

// The system services one run of the game uses, assembled by the app (or a test) and handed to
// the engine.
class Services {
public:
    // Real services on the desktop: data in dataFolder, URLs through xdg-open, shares copied into
    // the pictures folder (DesktopShare::defaultFolder()) and opened with xdg-open, no vibrator.
    // The built-in images (platform/image/resources.hpp) are handed to the engine beside these.
    static std::unique_ptr<Services> forDesktop(const std::filesystem::path& dataFolder,
                                                bool editor);
    // For headless runs: as on the desktop, except that programs are not started; what would
    // have been started (URLs, shares) is written to the log instead, shares are copied into
    // DesktopShare::headlessFolder(dataFolder), and the vibrator (still none) keeps and logs
    // every request.
    static std::unique_ptr<Services> forHeadless(const std::filesystem::path& dataFolder,
                                                 bool editor);
    // In a browser: data in dataFolder (which the page keeps in IndexedDB, see WebStore), URLs
    // in a new tab, shares and kept files handed to the page (share sheet or download) from
    // shareFolder, which the store does not keep, the browser's vibrator, and no quitting.
    static std::unique_ptr<Services> forWeb(const std::filesystem::path& dataFolder,
                                            const std::filesystem::path& shareFolder,
                                            WebBridge& bridge);
    // The common services (log, files, settings, system) with the launcher, vibrator and
    // Android bridge the caller makes, and no desktop share: for a run whose parts are neither
    // the desktop's nor the headless ones (the tests' recording doubles, tests/support; a
    // phone's bridge and AndroidVibration).
    static std::unique_ptr<Services> assemble(
        const std::filesystem::path& dataFolder, bool echoLog, bool editor,
        std::unique_ptr<ProcessLauncher> (*makeLauncher)(Log&),
        std::unique_ptr<Vibration> vibration, std::unique_ptr<AndroidBridge> android);

    Log& log() { return *log_; }
    Files& files() { return *files_; }
    StoredSettings& settings() { return *settings_; }
    System& system() { return *system_; }
    Vibration& vibration() { return *vibration_; }
    AndroidBridge& android() { return *android_; }
    // The desktop's way of sharing a picture; null where shares go to Android (assembled).
    DesktopShare* desktopShare() { return desktopShare_.get(); }

private:
    using LauncherMaker = std::function<std::unique_ptr<ProcessLauncher>(Log&)>;

    Services() = default;
    // Everything but vibration and the Android bridge, which the factories choose.
    static std::unique_ptr<Services> withCommonServices(const std::filesystem::path& dataFolder,
                                                        bool echoLog,
                                                        const LauncherMaker& makeLauncher,
                                                        bool editor);
    // The common services with the desktop's share and Android bridge.
    static std::unique_ptr<Services> onDesktop(const std::filesystem::path& dataFolder,
                                               const LauncherMaker& makeLauncher, bool editor,
                                               const std::filesystem::path& picturesFolder,
                                               DesktopShare::Kept kept = DesktopShare::Kept::Stay);
    std::unique_ptr<Log> log_;
    std::unique_ptr<Files> files_;
    std::unique_ptr<StoredSettings> settings_;
    std::unique_ptr<System> system_;
    std::unique_ptr<Vibration> vibration_;
    std::unique_ptr<DesktopShare> desktopShare_;
    std::unique_ptr<AndroidBridge> android_;
};

}  // namespace platform
