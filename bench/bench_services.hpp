#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/services.hpp"

// The test services over a data folder of the benchmark's own, removed afterwards.
struct BenchServices {
    explicit BenchServices(const std::string& name)
        : folder(std::filesystem::temp_directory_path() / name),
          services(platform::Services::forTests(folder)) {}
    ~BenchServices() { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
    std::unique_ptr<platform::Services> services;
    platform::Resources resources{TILEPAINT_ASSETS};
};

// An engine on those services.
struct BenchEngine : BenchServices {
    explicit BenchEngine(const std::string& name)
        : BenchServices(name), engine(*services, resources) {}
    platform::Engine engine;
};
