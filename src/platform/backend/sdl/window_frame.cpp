/*
 * Measures a window for the engine and the input translator, and turns what is known at a frame's
 * start into its length and drawing mode.
 */
#include "platform/backend/sdl/window_frame.hpp"

#include <algorithm>

#include "platform/backend/sdl/sdl_input.hpp"
#include "platform/core/engine.hpp"

namespace platform {

void followWindowSize(SDL_Window* window, SDL_Renderer* renderer, Engine& engine,
                      SdlInputTranslator& input) {
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(window, &windowWidth, &windowHeight);
    // While the frame's texture is the renderer's target, its output size is the texture's (the
    // size before this change), so the window's is read with no target.
    bool measured = false;
    if (renderer != nullptr) {
        SDL_Texture* target = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
        measured = SDL_GetRendererOutputSize(renderer, &pixelWidth, &pixelHeight) == 0;
        // Puts the earlier target back, so a frame under way goes on drawing into its texture.
        SDL_SetRenderTarget(renderer, target);
    }
    // Covers a null renderer, which the browser page passes, as well as a failed query.
    if (!measured) {
        SDL_GetWindowSizeInPixels(window, &pixelWidth, &pixelHeight);
    }
    input.setScreen(windowWidth, windowHeight, pixelWidth, pixelHeight);
    engine.setScreenSize(pixelWidth, pixelHeight);
}

double windowFrameSeconds(const WindowFrameStart& start, double longestSeconds) {
    // With a longest of 0.1, a 3-second stall gives 0.1 and an elapsed of 0 gives 0.0001.
    return start.first ? kFrameSeconds : std::clamp(start.elapsed, 1e-4, longestSeconds);
}

FrameDraw windowFrameDraw(const WindowFrameStart& start) {
    // Order matters: a paused window that needs repainting draws, while a paused one that only saw
    // events does not.
    return start.repaint || start.first ? FrameDraw::Always
           : start.paused               ? FrameDraw::Never
           : start.sawEvents            ? FrameDraw::Always
                                        : FrameDraw::WhenChanged;
}

}  // namespace platform
