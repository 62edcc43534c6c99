#include "support/engine_fixture.hpp"

#include <unistd.h>

#include <atomic>

std::filesystem::path makeTempFolder(const std::string& prefix) {
    static std::atomic<int> counter{0};
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

EngineFixture::EngineFixture() : dataFolder(makeTempFolder("tilepaint-test")) {
    services = platform::Services::forTests(dataFolder);
    engine = std::make_unique<platform::Engine>(*services, resources);
}

EngineFixture::~EngineFixture() {
    engine.reset();
    services.reset();
    std::filesystem::remove_all(dataFolder);
}

void EngineFixture::frames(int count) {
    for (int i = 0; i < count; ++i) {
        engine->runFrame({}, kFrame);
    }
}

void EngineFixture::frame(const platform::InputEvents& events) {
    engine->runFrame(events, kFrame);
}
