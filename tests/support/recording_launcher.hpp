#pragma once

#include <string>
#include <vector>

#include "platform/services/process_launcher.hpp"

namespace platform {

// Starts nothing; keeps every argument vector it was given, in order.
class RecordingLauncher : public ProcessLauncher {
public:
    void launch(const std::vector<std::string>& argv) override { launches.push_back(argv); }

    std::vector<std::vector<std::string>> launches;
};

}  // namespace platform
