#pragma once

#include <chrono>
#include <limits>
#include <memory>

#include "bench_services.hpp"
#include "catalogue/create_ui.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "scenes/colouring_scene.hpp"
#include "scenes/menu_scene.hpp"
#include "scenes/open_picture.hpp"
#include "store/settings_keys.hpp"

// A new run's menu, drawn offscreen at 1080 x 1920, that opens the first picture of the
// catalogue as soon as its button is laid out, its instruction card already seen. The first
// batch comes in after half a second; the picture is built a few frames later. The seconds the
// last frame spent drawing (from before its first draw pass to after its last) are kept apart
// from the rest of it, so an opening can tell its draws from its build.
struct MenuOpensPicture : BenchEngine {
    explicit MenuOpensPicture(const char* name) : BenchEngine(name) {
        engine.setScreenSize(1080, 1920);
        renderer = platform::FrameRenderer::offscreen(engine, TILEPAINT_ASSETS);
        platform::installUiPointer(engine);
        services->settings().setInt(kInstructionSetting, 1);
        CreateUI::o = nullptr;  // a new run: its menu starts afresh
        CreateUI::a = 0;
        engine.setBuildList({[](platform::Engine& scene) {
                                 setUpMenuScene(scene);
                                 openFromMenu(scene, {1, 0});
                             },
                             setUpColouringScene});
        engine.addDrawPass(std::numeric_limits<int>::min(),
                           [this](platform::Engine&) { drawStart = DrawClock::now(); });
        engine.addDrawPass(std::numeric_limits<int>::max(), [this](platform::Engine&) {
            drawSeconds = std::chrono::duration<double>(DrawClock::now() - drawStart).count();
        });
        engine.loadScene(kMenuSceneIndex);
    }
    ~MenuOpensPicture() { CreateUI::o = nullptr; }
    void frame() { engine.runFrame({}, 1.0 / 60); }
    // Runs one frame; its draw's seconds are in drawSeconds after it.
    void timedFrame(double frameSeconds) {
        drawSeconds = 0;
        engine.runFrame({}, frameSeconds);
    }
    using DrawClock = std::chrono::steady_clock;
    std::unique_ptr<platform::FrameRenderer> renderer;
    DrawClock::time_point drawStart;
    double drawSeconds = 0;
};
