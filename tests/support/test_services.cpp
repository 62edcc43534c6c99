/*
 * Assembles the services with doubles that record calls.
 */
#include "support/test_services.hpp"

#include "platform/services/vibration.hpp"
#include "support/recording_android_bridge.hpp"
#include "support/recording_launcher.hpp"

std::unique_ptr<platform::Services> servicesForTests(const std::filesystem::path& dataFolder,
                                                     bool editor) {
    // The launcher is passed as a factory, which ignores the log it is given, while the other two
    // doubles are handed over ready made.
    return platform::Services::assemble(
        dataFolder, false, editor,
        [](platform::Log&) -> std::unique_ptr<platform::ProcessLauncher> {
            return std::make_unique<platform::RecordingLauncher>();
        },
        std::make_unique<platform::RecordingVibration>(),
        std::make_unique<platform::RecordingAndroidBridge>());
}
