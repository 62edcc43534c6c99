#pragma once

#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/services.hpp"
#include "support/temp_folder.hpp"
#include "support/test_services.hpp"

// The test services over a data folder of the benchmark's own, new for every run (two runs at
// once never share one) and removed afterwards.
struct BenchServices {
    explicit BenchServices(const std::string& name)
        : folder(name), services(servicesForTests(folder.path())) {}
    TempFolder folder;
    std::unique_ptr<platform::Services> services;
    platform::Resources resources{TILEPAINT_ASSETS};
};

// An engine on those services.
struct BenchEngine : BenchServices {
    explicit BenchEngine(const std::string& name)
        : BenchServices(name), engine(*services, resources) {}
    platform::Engine engine;
};
