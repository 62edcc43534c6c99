/*
 * Builds services on a temporary folder and an engine on top of them, then advances that engine in
 * fixed steps of 1/60 second.
 */
#include "support/engine_fixture.hpp"

#include "support/test_services.hpp"

EngineFixture::EngineFixture() : dataFolder(makeTempFolder("tilepaint-test")) {
    services = servicesForTests(dataFolder);
    engine = std::make_unique<platform::Engine>(*services, resources);
}

EngineFixture::~EngineFixture() {
    // The engine was given a reference to the services, so it is destroyed before them; the folder
    // they work on goes last.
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
