#include "scenes/menu_scene.hpp"

#include "catalogue/create_ui.hpp"
#include "colouring/manager.hpp"
#include "platform/core/camera.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/canvas.hpp"
#include "scenes/first_start_overlay.hpp"
#include "scenes/menu_ui.hpp"
#include "scenes/night_look.hpp"

namespace {

// Over the colouring scene's UI, so the loading overlay covers the switch between the scenes.
constexpr int kMenuCanvasOrder = 10;

}  // namespace

void setUpMenuScene(platform::Engine& engine) {
    platform::ObjectRef camera = engine.createObject("Main Camera");
    camera->setTag("MainCamera");
    auto& view = camera->addComponent<platform::Camera>();
    view.orthographic = true;
    view.backgroundColor = {0.99f, 0.97f, 0.94f, 1};
    nightBackground(camera, kNightBackground);

    engine.createObject("Manager")->addComponent<Manager>();

    // Only the first menu of a run is kept, and only its start loads the first batch.
    const bool firstStart = !CreateUI::o;
    platform::ObjectRef root = engine.createObject("Menu");
    root->addComponent<platform::Canvas>().sortingOrder = kMenuCanvasOrder;
    buildMenuUi(engine, root->addComponent<CreateUI>());
    if (firstStart) {
        buildFirstStartOverlay(engine, root);
    }
}
