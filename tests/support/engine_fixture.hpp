#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/image/resources.hpp"
#include "platform/services/services.hpp"
#include "support/temp_folder.hpp"

// A fresh engine with its own temporary data folder for every test.
class EngineFixture : public ::testing::Test {
protected:
    EngineFixture();
    ~EngineFixture() override;

    // Runs frames with no input.
    void frames(int count);
    void frame(const platform::InputEvents& events);
    const std::vector<std::string>& logLines() { return services->log().lines(); }

    std::filesystem::path dataFolder;
    std::unique_ptr<platform::Services> services;
    platform::Resources resources{TILEPAINT_ASSETS};
    std::unique_ptr<platform::Engine> engine;
    static constexpr double kFrame = 1.0 / 60;
};
