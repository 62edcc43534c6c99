#pragma once

#include <filesystem>
#include <memory>

#include "platform/services/services.hpp"

// The services the tests and benchmarks run on: data in dataFolder, the log kept quiet, the
// editor flag as given, and recording doubles for launching programs (System::launcher() is a
// RecordingLauncher), vibration (a RecordingVibration) and the Android bridge (a
// RecordingAndroidBridge).
std::unique_ptr<platform::Services> servicesForTests(const std::filesystem::path& dataFolder,
                                                     bool editor = false);
