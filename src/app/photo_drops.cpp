#include "app/photo_drops.hpp"

#include "app/photo_imports.hpp"
#include "catalogue/create_ui.hpp"
#include "catalogue/scene_indices.hpp"
#include "conversion/picture_from_photo.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/input.hpp"

void PhotoDrops::update() {
    platform::Engine& engine = sceneObject().engine();
    const std::vector<std::string>& dropped = engine.input().droppedFiles();
    if (dropped.empty()) {
        return;
    }
    for (const std::string& file : dropped) {
        importPhotoFile(engine, file, kDefaultDetail);
    }
    if (CreateUI::o && engine.activeSceneIndex() == kMenuSceneIndex) {
        CreateUI::o->mine_cata();
    }
}

void listenForDroppedPhotos(platform::Engine& engine) {
    platform::ObjectRef made = engine.createObject("PhotoDrops");
    engine.keepThroughLoads(made);
    made->addComponent<PhotoDrops>();
}
