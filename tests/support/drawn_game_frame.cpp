/*
 * Plays the game offscreen and hands back the pixels of its last frame. Services on a temporary
 * folder come first, then the engine, the renderer and the scenes; the caller's `play` runs the
 * frames, and the result is copied out before everything is torn down. CreateUI's static members
 * outlive a run, so they are reset to keep one run from affecting the next.
 */
#include "support/drawn_game_frame.hpp"

#include <cstddef>
#include <filesystem>
#include <utility>

#include "catalogue/create_ui.hpp"
#include "platform/render/frame_renderer.hpp"
#include "platform/ui/ui_pointer.hpp"
#include "scenes/menu_scene.hpp"
#include "store/settings_keys.hpp"
#include "support/engine_fixture.hpp"
#include "support/test_services.hpp"

DrawnGameFrame drawnGameFrameInOrder(int width, int height, bool startAtThisSize,
                                     platform::PixelOrder order,
                                     std::vector<platform::SceneSetup> scenes,
                                     const std::function<void(platform::Engine&)>& play) {
    const auto folder = makeTempFolder("tilepaint-drawn-frame");
    auto services = servicesForTests(folder);
    platform::Resources resources{TILEPAINT_ASSETS};
    services->settings().setInt(kInstructionSetting, 1);
    CreateUI::o = nullptr;
    CreateUI::a = 0;
    // Declared outside the block below, so that it survives the engine and renderer, which are
    // destroyed at the block's end.
    DrawnGameFrame frame;
    {
        platform::Engine engine(*services, resources);
        // The renderer is created at this size. For a width of 100 without startAtThisSize it
        // starts at 120 and is brought to 100 afterwards, so it meets a change of size before its
        // first frame.
        engine.setScreenSize(startAtThisSize ? width : width + 20, height);
        auto renderer = platform::FrameRenderer::offscreen(engine, TILEPAINT_ASSETS, order);
        platform::installUiPointer(engine);
        engine.setScreenSize(width, height);
        engine.setBuildList(std::move(scenes));
        engine.loadScene(kMenuSceneIndex);
        play(engine);
        frame.read = renderer->lastFrame();
        // Without such a surface the vector stays empty. Otherwise whole rows are copied, pitch
        // bytes each, including any padding after the last pixel, so a reader must step by the
        // pitch.
        if (const SDL_Surface* surface = renderer->frameSurface()) {
            const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
            frame.surface.assign(bytes,
                                 bytes + static_cast<std::ptrdiff_t>(surface->pitch) * surface->h);
        }
    }
    // The engine and its scenes are gone by now, so o must not go on pointing at anything from
    // this run.
    CreateUI::o = nullptr;
    std::filesystem::remove_all(folder);
    return frame;
}

platform::PixelBuffer drawnGameFrame(int width, int height, bool startAtThisSize,
                                     std::vector<platform::SceneSetup> scenes,
                                     const std::function<void(platform::Engine&)>& play) {
    return drawnGameFrameInOrder(width, height, startAtThisSize, platform::PixelOrder::Argb,
                                 std::move(scenes), play)
        .read;
}
