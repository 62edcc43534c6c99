/*
 * Makes a synthetic picture and brings an engine to the point where its next frame builds the
 * grid. The world holds services and picture; readyToBuild hands the picture to a fresh engine
 * through a Manager record, loads the scene and runs one frame. The caller runs the building
 * frame, and only then can builtAsExpected check the result, which it reads through the static
 * GameUi::o.
 */
#include "colouring_bench_scene.hpp"

#include <string>

#include "colouring/game_ui.hpp"
#include "colouring/manager.hpp"
#include "platform/services/services.hpp"
#include "scenes/colouring_scene.hpp"
#include "store/settings_keys.hpp"

namespace {

constexpr int kButtons = 30;

BenchPicture everyPixelATile() {
    auto coloured = std::make_shared<platform::Texture>(kBenchSide, kBenchSide);
    auto progress = std::make_shared<platform::Texture>(kBenchSide, kBenchSide,
                                                        platform::TextureFormat::RGB24, true);
    for (int x = 0; x < kBenchSide; ++x) {
        for (int y = 0; y < kBenchSide; ++y) {
            // The index steps by 1 along y and by 4 (64 % 30) along x, so pixels sharing an edge
            // never share a colour.
            coloured->setPixel(x, y, benchPaletteColour((x * kBenchSide + y) % kBenchColours));
            progress->setPixel(x, y, {0.94f, 0.94f, 0.94f, 1});
        }
    }
    return {platform::Sprite::wholeOf(coloured), progress};
}

// The game's colouring scene with its colour bar grown to 30 buttons.
void benchScene(platform::Engine& engine) {
    setUpColouringScene(engine);
    GameUi& ui = engine.findByPath("Colouring")->component<GameUi>();
    // Held by value, because push_back may move the vector's storage while the copies are made.
    const platform::ObjectRef model = ui.colorButtons.at(0);
    while (static_cast<int>(ui.colorButtons.size()) < kButtons) {
        ui.colorButtons.push_back(engine.instantiate(model, model->position(), model->parent()));
    }
}

}  // namespace

// Splits i into three reds, four greens and three blues, so 0 to 35 all differ: 29 gives 2/3, 1/3
// and 1.
platform::Color benchPaletteColour(int i) {
    return {static_cast<float>(i % 3) / 3, static_cast<float>((i / 3) % 4) / 3,
            static_cast<float>(i / 12) / 2, 1};
}

BenchWorld::BenchWorld(const std::string& name) : BenchServices(name), picture(everyPixelATile()) {
    // Already seen: the build then writes no settings file.
    services->settings().setInt(kInstructionSetting, 1);
}

std::unique_ptr<platform::Engine> readyToBuild(BenchWorld& world) {
    auto engine = std::make_unique<platform::Engine>(*world.services, world.resources);
    engine->setBuildList({[](platform::Engine&) {}, benchScene});
    platform::ObjectRef record = engine->createObject("Manager");
    auto& manager = record->addComponent<Manager>();
    OpenPicture& open = openPictureOf(*engine);
    open.coloredImage = world.picture.coloured;
    // Copied, so each engine gets a progress texture object of its own.
    auto progress = std::make_shared<platform::Texture>(*world.picture.progress);
    open.grayScaleImage = platform::Sprite::wholeOf(std::move(progress));
    // Marked before loadScene, since the record has to outlive that load.
    engine->keepThroughLoads(record);
    Manager::o = platform::Ref<Manager>(record, &manager);
    engine->loadScene(kColouringSceneIndex);
    engine->runFrame({}, kBenchFrame);
    return engine;
}

bool builtAsExpected() {
    return GameUi::o->tiles.size() == kBenchSide * kBenchSide &&
           static_cast<int>(GameUi::o->colors.size()) == kBenchColours;
}
