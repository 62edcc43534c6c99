/*
 * Keeps one object alive across scene loads that passes dropped files to the detail picker. Each
 * update first gives the picker its import action, then offers it the files dropped, so the action
 * is in place before a choice can call it.
 */
#include "app/photo_drops.hpp"

#include "app/photo_imports.hpp"
#include "catalogue/create_ui.hpp"
#include "catalogue/scene_indices.hpp"
#include "conversion/picture_from_photo.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/input.hpp"
#include "scenes/detail_picker.hpp"

void PhotoDrops::update() {
    platform::Engine& engine = sceneObject().engine();
    const platform::Ref<DetailPicker> picker = keptDetailPicker();
    // Checked on each update because the picker may appear later; an action already set is left
    // alone.
    if (picker && !picker->import) {
        picker->import = [&engine](const std::filesystem::path& file, int detail) {
            importPhotoFile(engine, file, detail);
            // A Mine catalogue in view was laid out again as the picture was stored; another
            // category gives way to it.
            if (CreateUI::o && !CreateUI::o->mine && engine.activeSceneIndex() == kMenuSceneIndex) {
                CreateUI::o->mine_cata();
            }
        };
    }
    const std::vector<std::string>& dropped = engine.input().droppedFiles();
    if (dropped.empty()) {
        return;
    }
    // With no picker to ask, the files are imported at once at the default detail.
    if (!picker) {
        for (const std::string& file : dropped) {
            importPhotoFile(engine, file, kDefaultDetail);
        }
        return;
    }
    for (const std::string& file : dropped) {
        picker->offer(file);
    }
}

void listenForDroppedPhotos(platform::Engine& engine) {
    platform::ObjectRef made = engine.createObject("PhotoDrops");
    engine.keepThroughLoads(made);
    made->addComponent<PhotoDrops>();
}
